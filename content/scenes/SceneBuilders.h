#pragma once
// The builders of the game's four scenes, one file each.

namespace tf {

class Engine;

void BuildStartupScene(Engine& engine);
void BuildMenuScene(Engine& engine);
void BuildLoadingScene(Engine& engine);
void BuildInGameScene(Engine& engine);

}  // namespace tf
