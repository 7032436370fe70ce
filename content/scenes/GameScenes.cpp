/*
 * Hands the engine each scene's builder under its name and build index; no builder is called here.
 */
#include "content/scenes/GameScenes.h"

#include "content/scenes/SceneBuilders.h"
#include "platform/engine.h"

namespace tf {

void RegisterGameScenes(Engine& engine) {
  // Keep these indices in step with the ones noted in GameScenes.h.
  engine.RegisterScene(kStartupSceneName, 0, BuildStartupScene);
  engine.RegisterScene(kMenuSceneName, 1, BuildMenuScene);
  engine.RegisterScene(kLoadingSceneName, 2, BuildLoadingScene);
  engine.RegisterScene(kInGameSceneName, 3, BuildInGameScene);
}

}  // namespace tf
