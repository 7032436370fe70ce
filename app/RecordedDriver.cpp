#include "app/RecordedDriver.h"

#include "app/AutoPlayer.h"
#include "game/battle/GameManager.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"

namespace tf {

RecordedDriver& RecordedDriver::Install(Engine& engine) {
  // The same log line as the bot's: the same inputs take the tank.
  Log::Info("autoplay on");
  if (RecordedDriver* running = Find(engine)) {
    running->SetEnabled(true);
    return *running;
  }
  Object& carrier = engine.CreateObject(AutoPlayer::kObjectName);
  carrier.DontDestroyOnLoad();
  return carrier.AddComponent<RecordedDriver>();
}

void RecordedDriver::Uninstall(Engine& engine) {
  Log::Info("autoplay off");
  RecordedDriver* running = Find(engine);
  if (running == nullptr) return;
  running->SetEnabled(false);
  Destroy(running->gameObject());
}

RecordedDriver* RecordedDriver::Find(Engine& engine) {
  Object* carrier = engine.FindObject(AutoPlayer::kObjectName, true);
  RecordedDriver* driver = carrier != nullptr ? carrier->GetComponent<RecordedDriver>() : nullptr;
  return driver != nullptr && !carrier->isDestroyed() ? driver : nullptr;
}

void RecordedDriver::Drive(float throttle, float steer) {
  throttle_ = throttle;
  steer_ = steer;
}

void RecordedDriver::OnDisable() { Leave(nullptr); }

void RecordedDriver::Leave(TankController* next) {
  // As the bot does: the tank it leaves is put back to rest.
  if (TankController* left = tank_.get()) {
    left->SetInputs(0, 0);
    left->externalController = false;
  }
  tank_ = next;
}

TankController* RecordedDriver::PlayerTank() const {
  Object* tank = gameObject().engine().FindWithTag(tags::kPlayerCar);
  return tank != nullptr ? tank->GetComponent<TankController>() : nullptr;
}

void RecordedDriver::Update() {
  TankController* tank = PlayerTank();
  if (tank != tank_.get()) Leave(tank);
  int32_t shots = pendingShots_, shields = pendingShields_;
  pendingShots_ = pendingShields_ = 0;
  if (tank == nullptr) return;
  tank->externalController = true;
  tank->SetInputs(throttle_, steer_);
  TankGun* gun = tank->gun();
  for (; shots > 0 && gun != nullptr; --shots) {
    gun->Fire();
    ++shotsFired;
  }
  // The bot raises its shield after its shots, through the match as the HUD's button does.
  for (; shields > 0 && GameManager::instance != nullptr; --shields) GameManager::instance->Shield();
}

}  // namespace tf
