#include "content/scenes/GameScenes.h"

#include "platform/engine.h"

namespace tf {

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene(kStartupSceneName, 0, [](Engine& e) {
    Object& root = e.CreateObject("StartupRoot");
    (void)root;
    Log::Info("start-up scene built");
  });
}

}  // namespace tf
