#pragma once
// The pop-up and cross-promotion pages: the long-lived rating, sharing, menu-ad and level-complete
// more-games pages of the start-up scene with the leaderboard and web-view services, and the menu
// scene's exit pop-up.

namespace tf {

class Engine;

// The start-up scene's part: the leaderboard and web-view services and the pages they and the
// services object open above any scene. All of it lives for the whole run.
void BuildPopUpServices(Engine& engine);
// The exit pop-up that answers the Back key on the menu.
void BuildMenuPopUps(Engine& engine);

}  // namespace tf
