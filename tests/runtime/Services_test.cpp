// Engine services: systems installed or replaced from inside another system's hook.
#include <memory>

#include "runtime/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

struct CountingSystem : EngineSystem {
  int* frameEnds;
  explicit CountingSystem(int* counter) : frameEnds(counter) {}
  void OnFrameEnd() override { ++*frameEnds; }
};

// On its first frame it installs a second system and replaces itself; neither may break the walk.
struct InstallingSystem : EngineSystem {
  Engine* engine;
  int* installedFrameEnds;
  explicit InstallingSystem(Engine* e, int* counter) : engine(e), installedFrameEnds(counter) {}
  void OnInput() override {
    if (engine == nullptr) return;  // the replacement
    engine->SetService(std::make_unique<CountingSystem>(installedFrameEnds));
    engine->SetService(std::make_unique<InstallingSystem>(nullptr, nullptr));  // destroys this one
  }
};

TEST(ServicesTest, SystemsInstalledFromAHookJoinWithoutBreakingTheFrame) {
  ResetProcessState();
  Engine engine;
  int frameEnds = 0;
  engine.SetService(std::make_unique<InstallingSystem>(&engine, &frameEnds));
  engine.Step(1);
  EXPECT_EQ(frameEnds, 1);  // the new system already saw this frame's end
  engine.Step(1);
  EXPECT_EQ(frameEnds, 2);
}

}  // namespace
}  // namespace tf
