#pragma once
// The battle scene as the game builds it, over Bullet and Detour, started at a chosen level and
// tank; time moves only by stepping frames.

#include <gtest/gtest.h>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "content/scenes/GameScenes.h"
#include "game/battle/AiController.h"
#include "game/battle/BattleTankGun.h"
#include "game/battle/GameManager.h"
#include "game/battle/Hud.h"
#include "game/battle/LevelManager.h"
#include "game/battle/LoadBullet.h"
#include "game/battle/PlayerController.h"
#include "game/battle/PlayerShield.h"
#include "game/frontend/AudioManager.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/Loading.h"
#include "game/state/GameData.h"
#include "platform/physics.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class BattleFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
    engine().SetService<NavigationService>(MakeDetourNavigation());
    RegisterGameScenes(engine());
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    EngineFixture::TearDown();
  }

  // Loads the battle at a level with a tank and runs its first frame. Level 1's help page is
  // called off, so that time runs.
  void StartLevel(int level, int car = 1) {
    GameData::SetSelectedLevel(level);
    GameData::SetSelectedCar(car);
    engine().LoadSceneNow("InGame");
    engine().Step(1);
    if (level == 1) match().CancelInvoke(&GameManager::ShowHelp);
  }

  // The services object of the start-up scene, kept across the battle's load and held back from
  // its start-up duties; video outcomes are handed to it as the ad networks would.
  AdManager& Services() {
    engine().BeginConstruction();
    Object& services = engine().CreateObject("AdManager");
    services.DontDestroyOnLoad();
    services.AddComponent<AdManager>().SetEnabled(false);
    engine().EndConstruction();
    return *AdManager::instance;
  }

  GameManager& match() { return *GameManager::instance; }
  PlayerController& player() { return *match().playerCar->GetComponent<PlayerController>(); }
  BattleTankGun& gun() { return *match().playerCar->GetComponent<BattleTankGun>(); }
  Hud& hud() { return *Hud::instance; }
  bool Active(const char* name) {
    Object* object = engine().FindObject(name, true);
    return object != nullptr && object->activeInHierarchy();
  }
  AiController& Enemy(int n) {
    return *LevelManager::instance->AiCars.at(static_cast<size_t>(n - 1))->GetComponent<AiController>();
  }
  // Steps frames without regard to game time (it stands still while paused).
  void Frames(int n) { engine().Step(n); }
};

}  // namespace tf::testing
