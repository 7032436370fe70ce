#pragma once
// The coin-reward pages of the scenes: the long-lived confirmation pop-up and social SDK controller
// of the start-up scene, the social panel and rate button of the main menu, and the battle's
// pre-level-fail offer page.

namespace tf {

class Engine;
class Object;

// The start-up scene's part: call after its services objects exist; it tunes them too.
void BuildRewardServices(Engine& engine);
// The social panel and the rate button, on the main menu page.
void BuildMainMenuRewards(Object& mainMenuPage);
// The pre-level-fail page of the battle scene, hidden until a level opens it.
void BuildBattleRewardPages(Engine& engine);

}  // namespace tf
