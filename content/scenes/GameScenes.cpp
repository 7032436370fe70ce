#include "content/scenes/GameScenes.h"

#include "content/scenes/SceneBuilders.h"
#include "platform/engine.h"
#include "runtime/tween/TweenSystem.h"

namespace tf {

void RegisterGameScenes(Engine& engine) {
  // The pages tween from their first click on; the runner joins the frame now rather than in the
  // middle of the frame in which a click first opens a page.
  if (engine.Service<TweenSystem>() == nullptr) engine.SetService(std::make_unique<TweenSystem>());
  engine.RegisterScene(kStartupSceneName, 0, BuildStartupScene);
  engine.RegisterScene(kMenuSceneName, 1, BuildMenuScene);
  engine.RegisterScene(kLoadingSceneName, 2, BuildLoadingScene);
  engine.RegisterScene(kInGameSceneName, 3, BuildInGameScene);
}

}  // namespace tf
