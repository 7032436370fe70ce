// Frame time of the drawn battle arena at 1280x720: 20 tank-sized boxes on a plane under a shadowing
// sun, with and without the minimap camera drawing its markers into a texture shown on the HUD.
// Needs a display; without one the program runs itself again under xvfb-run (Mesa's software GL).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/window_sdl/DesktopWindow.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace tf {
namespace {

constexpr int kTanks = 20;

void BuildArena(Engine& engine, bool minimap) {
  Object& ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
  ground.transform().SetLocalScale({10, 1, 10});
  ground.GetComponent<MeshRenderer>()->material.color = {0.45f, 0.55f, 0.35f, 1};
  ground.SetLayer(Layers::kGround);
  for (int i = 0; i < kTanks; ++i) {
    float x = static_cast<float>(i % 5) * 12 - 24;
    float z = static_cast<float>(i / 5) * 12 - 12;
    Object& tank = CreatePrimitive(PrimitiveType::Box, "Tank" + std::to_string(i));
    tank.transform().SetPosition({x, 0.75f, z});
    tank.transform().SetLocalScale({3, 1.5f, 5});
    tank.transform().SetEulerAngles({0, static_cast<float>(i) * 17, 0});
    tank.GetComponent<MeshRenderer>()->material.color =
        i == 0 ? Color{0.2f, 0.5f, 0.9f, 1} : Color{0.7f, 0.2f, 0.15f, 1};
    tank.SetLayer(i == 0 ? Layers::kPlayerCar : Layers::kAiCar);
    Object& arrow = CreatePrimitive(PrimitiveType::Cone, "Arrow", &tank.transform());
    arrow.transform().SetLocalPosition({0, 3, 0});
    arrow.GetComponent<MeshRenderer>()->material.color = i == 0 ? Color::green() : Color::red();
    arrow.SetLayer(Layers::kMiniCamObject);
  }
  Object& sun = engine.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  Object& eye = engine.CreateObject("Main Camera");
  eye.transform().SetPosition({0, 18, -40});
  eye.transform().SetEulerAngles({25, 0, 0});
  eye.AddComponent<Camera>().cullingMask = ~Layers::Mask(Layers::kMiniCamObject);
  if (!minimap) return;
  auto texture = RenderTexture::Create(256, 256);
  Object& mini = engine.CreateObject("MiniMapCam");
  mini.transform().SetPosition({0, 60, 0});
  mini.transform().SetEulerAngles({90, 0, 0});
  auto& camera = mini.AddComponent<Camera>();
  camera.cullingMask = Layers::Mask(Layers::kMiniCamObject) | Layers::Mask(Layers::kGround);
  camera.targetTexture = texture;
  camera.depth = -1;
  Object& canvas = CreateCanvas("HUD");
  Object& map = CreateUiObject("MiniMap", &canvas.transform(), {-140, -140}, {240, 240});
  auto* rect = map.GetComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {1, 1};
  map.AddComponent<RawImage>().texture = texture->picture();
}

void BM_ArenaFrame(benchmark::State& state) {
  bool minimap = state.range(0) != 0;
  Engine::ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  DesktopWindow* window = DesktopWindow::Install(engine, WindowOptions{.vsync = false});
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  BuildArena(engine, minimap);
  engine.Step(2);
  static bool saved[2] = {false, false};
  if (!saved[minimap ? 1 : 0]) {
    window->SaveScreenshot(minimap ? "/tmp/treadfire-arena-minimap.png" : "/tmp/treadfire-arena.png");
    saved[minimap ? 1 : 0] = true;
  }
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60.0f);
    glFinish();  // count the software rasteriser's work in the frame it belongs to
  }
  state.SetLabel(minimap ? "with minimap" : "without minimap");
}
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without a display, run again under a virtual X server of the benchmark's size.
void RerunUnderXvfbIfNeeded(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if ((display != nullptr && *display != '\0') || std::getenv("TF_BENCH_UNDER_XVFB") != nullptr) return;
  setenv("TF_BENCH_UNDER_XVFB", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                             const_cast<char*>("-screen 0 1280x720x24")};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execvp("xvfb-run", args.data());
  std::fprintf(stderr, "render_bench: no display and xvfb-run could not start\n");
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) {
  tf::RerunUnderXvfbIfNeeded(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
