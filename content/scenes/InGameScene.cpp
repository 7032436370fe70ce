// The battle scene "InGame": the match controller, music and sounds, light and follow camera, the
// chosen player tank, the chosen level's set-up with its arena, enemies and crates, the four themes
// and the HUD with its minimap.
// Tank and level tuning come from the "tanks" and "levels" data files.
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/RewardPages.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/GameManager.h"
#include "game/battle/Hud.h"
#include "game/battle/KeyboardFireInput.h"
#include "game/frontend/AudioManager.h"
#include "game/state/GameData.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/tags.h"
#include "platform/vehicle_controller.h"

namespace tf {
namespace {

void BuildAudio(Engine& engine) {
  Object& root = engine.CreateObject("AudioManager");
  AudioManager& audio = root.AddComponent<AudioManager>();
  audio.musicArray = {&CreateSoundObject("BattleMusic", &root.transform(), "audio/music_battle", true),
                      &CreateSoundObject("LevelCompleteMusic", &root.transform(), "audio/music_level_complete", false),
                      &CreateSoundObject("LevelFailedMusic", &root.transform(), "audio/music_level_failed", false)};
  audio.soundArray = {&CreateSoundObject("ClickSound", &root.transform(), "audio/click", false)};
  // Crates look their pick-up sound up by this name.
  CreateSoundObject("pickUpSound", &root.transform(), "audio/pickup", false);
}

Camera& BuildCamera(Engine& engine) {
  Object& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  Object& rig = engine.CreateObject("BattleCamera");
  rig.SetTag(tags::kMainCamera);  // what the screen shows; texts over a tank are placed by its view
  Camera& camera = rig.AddComponent<Camera>();
  rig.AddComponent<AudioListener>();
  camera.backgroundColor = {0.55f, 0.70f, 0.85f, 1};
  camera.cullingMask = Layers::kAll & ~Layers::Mask(Layers::kMiniCamObject);
  auto& follow = rig.AddComponent<BattleCamera>();
  // Low and close behind: the centre of the view, where the gun shoots, has to pass over the
  // player's turret and still meet an enemy's turret at contact range.
  follow.distance = 10;
  return camera;
}

// The entry a saved number picks, as the match reads it: a number outside the list plays the first.
size_t ChosenEntry(int number, size_t count) {
  return number >= 1 && static_cast<size_t>(number) <= count ? static_cast<size_t>(number - 1) : 0;
}

}  // namespace

void BuildInGameScene(Engine& engine) {
  // The match controller comes first: its start puts the tank and level in play before the other
  // objects start and look for them.
  GameManager& match = engine.CreateObject("GameManager").AddComponent<GameManager>();
  BuildAudio(engine);
  match.Cam = &BuildCamera(engine);
  match.Explosionss = ExplosionTemplate();
  const EnemyTuning enemies = EnemyTuning::Load();
  for (int variant = 0; variant < 4; ++variant) match.aiCars.push_back(EnemyTankTemplate(engine, variant, enemies));

  // Only the chosen tank and level set-up are built; the other entries stay empty, so a battle
  // carries one tank and one arena instead of fifteen and twenty.
  Object& tanks = engine.CreateObject("PlayerCars");
  std::vector<TankRecord> models = TankRecords::EveryNumber(TankRecords::Load(), TankRecords::kResourcePath);
  const size_t chosenTank = ChosenEntry(GameData::GetSelectedCar(), models.size());
  for (size_t i = 0; i < models.size(); ++i) {
    match.playerCars.push_back(
        i == chosenTank ? &BuildPlayerTank(engine, models[i], &tanks.transform(), match.Cam.get()) : nullptr);
  }
  Object& levels = engine.CreateObject("Levels");
  std::vector<LevelSetup> setups = LevelCatalogue::Load();
  const size_t chosenLevel = ChosenEntry(GameData::GetSelectedLevel(), setups.size());
  for (size_t i = 0; i < setups.size(); ++i) {
    match.levels.push_back(i == chosenLevel ? &BuildLevelSetup(engine, setups[i], enemies, &levels.transform())
                                            : nullptr);
  }
  Object& themes = engine.CreateObject("Themes");
  for (int t = 1; t <= 4; ++t) match.themes.push_back(&BuildTheme(engine, t, &themes.transform()));

  BuildBattleHud(engine, match);
  BuildBattleResults(engine, match);
  // Every tank's boost shows on the HUD's boost bar.
  if (Hud* hud = match.HudComponent()) {
    for (const Ref<Object>& tank : match.playerCars) {
      if (tank) tank->GetComponent<VehicleController>()->nosBar = hud->nosBar;
    }
  }
  engine.CreateObject("KeyboardFireInput").AddComponent<KeyboardFireInput>();
  BuildBattleRewardPages(engine);
}

}  // namespace tf
