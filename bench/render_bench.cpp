// Frame time of the drawn battle arena at 1280x720. BM_ArenaFrame: 20 tank-sized boxes on a plane
// under a shadowing sun, with and without the minimap camera drawing its markers into a texture
// shown on the HUD. BM_BattleFrame: the battle as it looks, 20 tanks from their model files on the
// themed ground under sky and fog, cover round them, and the effects of a fight running all the
// time (shots, bursts, burning wrecks, track dust), with and without the minimap.
// Needs a display; without one the program runs itself again under xvfb-run (Mesa's software GL).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/window_sdl/DesktopWindow.h"
#include "content/scenes/BattleEffects.h"
#include "content/scenes/TankLook.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

// Both scenes set the tanks out in rows of five, x = (i % 5) * 12 - 24 and z = (i / 5) * 12 - 12,
// so 20 of them fill four rows from x -24 to 24 and z -12 to 24. Tank 13, for instance, stands at
// x 12, z 12.
constexpr int kTanks = 20;

void AddMinimap(Engine& engine) {
  auto texture = RenderTexture::Create(256, 256);
  Object& mini = engine.CreateObject("MiniMapCam");
  mini.transform().SetPosition({0, 60, 0});
  mini.transform().SetEulerAngles({90, 0, 0});
  auto& camera = mini.AddComponent<Camera>();
  // Tanks are on the car layers, so the map shows their arrow markers and the ground but not the
  // tanks themselves.
  camera.cullingMask = Layers::Mask(Layers::kMiniCamObject) | Layers::Mask(Layers::kGround);
  camera.targetTexture = texture;
  camera.depth = -1;
  Object& canvas = CreateCanvas("HUD");
  Object& map = CreateUiObject("MiniMap", &canvas.transform(), {-140, -140}, {240, 240});
  auto* rect = map.GetComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {1, 1};
  // The HUD image shows the same texture the camera draws into, which is how the map reaches the
  // screen.
  map.AddComponent<RawImage>().texture = texture->picture();
}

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
    // As a child the arrow takes on the tank's scale: its local height of 3 becomes 3 * 1.5 = 4.5
    // above the tank's centre. In the battle scene the tanks are unscaled, and the same 3 stays 3.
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
  // Hides the arrows from the main view. They are built with or without the minimap, so the two
  // cases differ only by what AddMinimap adds.
  eye.AddComponent<Camera>().cullingMask = ~Layers::Mask(Layers::kMiniCamObject);
  if (minimap) AddMinimap(engine);
}

// Keeps a fight going: every tank fires in turn, and shells burst round the field.
class FightEffects : public Component {
 public:
  // Not owned. It must be filled before the first Update, which takes the shot number modulo its
  // size and would divide by zero on an empty list.
  std::vector<Object*> muzzles;

  // The first shot falls in the first update, since both times start at 0; then one falls due
  // every 0.25 s, or every 15 frames at 60 a second. The loop catches up after a long frame: with
  // next_ at 0.25 and the clock at 1.0 it fires four times.
  void Update() override {
    clock_ += Time::deltaTime();
    while (clock_ >= next_) {
      size_t n = shots_++;
      Transform& muzzle = muzzles[n % muzzles.size()]->transform();
      Instantiate({"Shot", []() -> Object& { return BuildMuzzleBlast("Shot"); }}, muzzle.position(), muzzle.rotation());
      // Scatters the bursts without a random generator, so every run sees the same sequence: x
      // from -25 to 24, z from -10 to 29. Shot 3 gives 111 % 50 - 25 = -14 and 69 % 40 - 10 = 19.
      // The cast comes before the subtraction because size_t is unsigned and would wrap below
      // zero.
      Vector3 burst{static_cast<float>((n * 37) % 50) - 25, 0.5f, static_cast<float>((n * 23) % 40) - 10};
      Instantiate({"Burst", []() -> Object& { return BuildExplosion("Burst"); }}, burst, Quaternion::identity());
      // Stepped from the last due time rather than from the clock, so a late frame does not lower
      // the rate.
      next_ += 0.25f;
    }
  }

 private:
  float clock_ = 0;
  float next_ = 0;
  size_t shots_ = 0;
};

void BuildBattle(Engine& engine) {
  Object& ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
  ground.transform().SetLocalScale({20, 1, 20});
  auto* groundLook = ground.GetComponent<MeshRenderer>();
  groundLook->model = "ground/grass.glb#Ground";
  groundLook->material.mainTextureScale = {40, 40};
  groundLook->castShadows = false;
  ground.SetLayer(Layers::kGround);
  engine.CreateObject("Air").AddComponent<Atmosphere>();
  for (int i = 0; i < 8; ++i) {
    Object& cover = CreatePrimitive(PrimitiveType::Box, "Cover" + std::to_string(i));
    // Two rows of four, at x -24, -8, 8 and 24 and z -2 and 28. Block 6 lands at x 8, z 28.
    cover.transform().SetPosition({static_cast<float>(i % 4) * 16 - 24, 2, static_cast<float>(i / 4) * 30 - 2});
    cover.transform().SetLocalScale({6, 4, 5});
    const char* kinds[] = {"props/concrete.glb", "props/building.glb", "props/rock.glb#Rock", "props/crate.glb"};
    cover.GetComponent<MeshRenderer>()->model = kinds[i % 4];
  }
  std::vector<Object*> muzzles;
  for (int i = 0; i < kTanks; ++i) {
    float x = static_cast<float>(i % 5) * 12 - 24;
    float z = static_cast<float>(i / 5) * 12 - 12;
    Object& tank = engine.CreateObject("Tank" + std::to_string(i));
    const Vector3 hull{3, 1.2f, 5};
    tank.transform().SetPosition({x, hull.y / 2, z});
    tank.transform().SetEulerAngles({0, static_cast<float>(i) * 17, 0});
    tank.SetLayer(i == 0 ? Layers::kPlayerCar : Layers::kAiCar);
    // Tank 0 is Heavy, tanks 3, 7, 11, 15 and 19 are Medium, and the other 14 are Enemy.
    HullFamily family = i == 0 ? HullFamily::Heavy : (i % 4 == 3 ? HullFamily::Medium : HullFamily::Enemy);
    TankLook look = BuildTankLook(tank.transform(), family, i % 5, hull, {0.55f, 0.2f + 0.02f * i, 0.15f, 1});
    // Hung on the turret, so the world position and rotation that FightEffects reads follow both
    // hull and turret.
    Object& muzzle = Object::Create("Muzzle", &look.turret->transform());
    muzzle.transform().SetLocalPosition(look.muzzle);
    muzzles.push_back(&muzzle);
    AddTrackMotion(tank, look, hull);
    // Used without a null check, so the tank must already have an emitter beneath it. Done before
    // the wreck is attached, so the emitter found cannot be one of the wreck's.
    tank.GetComponentInChildren<ParticleEmitter>()->rate = 12;  // as if driving
    // Tanks 4, 9, 14 and 19 burn, the whole column at x 24.
    if (i % 5 == 4) BuildBurningWreck("Wreck", &tank.transform(), 3);
    Object& arrow = CreatePrimitive(PrimitiveType::Cone, "Arrow", &tank.transform());
    arrow.transform().SetLocalPosition({0, 3, 0});
    arrow.GetComponent<MeshRenderer>()->material.color = i == 0 ? Color::green() : Color::red();
    arrow.SetLayer(Layers::kMiniCamObject);
  }
  engine.CreateObject("Fight").AddComponent<FightEffects>().muzzles = muzzles;
  Object& sun = engine.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  Object& eye = engine.CreateObject("Main Camera");
  eye.transform().SetPosition({0, 12, -40});
  eye.transform().SetEulerAngles({15, 0, 0});
  eye.AddComponent<Camera>().cullingMask = ~Layers::Mask(Layers::kMiniCamObject);
}

void BM_ArenaFrame(benchmark::State& state) {
  bool minimap = state.range(0) != 0;
  ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  // With vsync on, a frame would wait for the display and the time would measure its refresh rate.
  DesktopWindow* window = DesktopWindow::Install(engine, WindowOptions{.vsync = false});
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  BuildArena(engine, minimap);
  engine.Step(2);
  // Static because the library may call this function several times while it settles on an
  // iteration count; each variant is saved once per process, ahead of the timed loop.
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
// Judged by wall clock, since the drawing may run on threads whose CPU time the main thread's
// clock does not count.
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrame(benchmark::State& state) {
  bool minimap = state.range(0) != 0;
  ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  DesktopWindow* window = DesktopWindow::Install(engine, WindowOptions{.vsync = false});
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  engine.BeginConstruction();
  BuildBattle(engine);
  if (minimap) AddMinimap(engine);
  engine.EndConstruction();
  // Long enough for the smoke of the running fight to build up to its steady amount.
  for (int i = 0; i < 180; ++i) engine.RunFrame(1.0f / 60.0f);
  static bool saved[2] = {false, false};
  if (!saved[minimap ? 1 : 0]) {
    window->SaveScreenshot(minimap ? "/tmp/treadfire-battle-minimap.png" : "/tmp/treadfire-battle.png");
    saved[minimap ? 1 : 0] = true;
  }
  // The peak over the measured frames, not the last count: frames with 900, 1200 and 1100 live
  // particles report 1200.
  size_t particles = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60.0f);
    glFinish();
    size_t live = 0;
    for (ParticleEmitter* emitter : engine.FindObjectsOfType<ParticleEmitter>()) live += emitter->particles().size();
    particles = std::max(particles, live);
  }
  state.counters["particles"] = static_cast<double>(particles);
  state.SetLabel(minimap ? "with minimap" : "without minimap");
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without a display, run again under a virtual X server of the benchmark's size.
void RerunUnderXvfbIfNeeded(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none. The variable set below marks the second run, which returns
  // here even if it still has no display, so the program cannot restart itself endlessly.
  if ((display != nullptr && *display != '\0') || std::getenv("TF_BENCH_UNDER_XVFB") != nullptr) return;
  setenv("TF_BENCH_UNDER_XVFB", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                             const_cast<char*>("-screen 0 1280x720x24")};
  // The program's own name and arguments follow, as the command for xvfb-run to start, so
  // benchmark filters and other flags carry over.
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  // execvp finds the end of the list by this null.
  args.push_back(nullptr);
  // On success this replaces the process and never returns. The message below is therefore reached
  // only on failure, after which main carries on without a display.
  execvp("xvfb-run", args.data());
  std::fprintf(stderr, "render_bench: no display and xvfb-run could not start\n");
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) {
  // Must come before Initialize, which removes the flags it recognises from argv; the second run
  // needs them all.
  tf::RerunUnderXvfbIfNeeded(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
