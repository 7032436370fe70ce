/*
 * Plays one battle from launch to result as a chain of stages, moved on by Update: wait for the
 * menu, wait for the battle scene, play, wait for the pay-out, report. The component lives through
 * scene loads, so result_ can gather the numbers on the way. Coins and XP are differences between
 * the stored totals before and after, so BeginBattle must run before the battle pays anything.
 */
#include "app/LabBattle.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/RecordedDriver.h"
#include "content/scenes/GameScenes.h"
#include "game/battle/GameManager.h"
#include "game/battle/PlayerController.h"
#include "game/progression/XpManager.h"
#include "game/startup/Loading.h"
#include "game/startup/WelcomeGiftPage.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"
#include "platform/tank_controller.h"

namespace tf {
namespace {

bool Active(const Ref<Object>& object) { return object && object->activeInHierarchy(); }

}  // namespace

std::string LabBattle::Result::Line() const {
  std::ostringstream line;
  line << "lab-result level=" << level << " tank=" << tank << " seed=" << seed << " outcome=" << (won ? "won" : "lost")
       << " seconds=" << seconds << " kills=" << kills << " rockets_fired=" << rocketsFired
       << " crates_picked=" << cratesPicked << " rockets_picked=" << rocketsPicked << " health_left=" << healthLeft
       << " coins=" << coins << " xp=" << xp;
  return line.str();
}

// The result's level and tank must be filled in before ReadyStore, which reads them. Only the
// address of out is kept, so the stream has to live until Report has written to it.
LabBattle& LabBattle::Install(Engine& engine, int32_t level, int32_t tank, uint64_t seed, std::ostream& out,
                              bool withBot) {
  Object& carrier = engine.CreateObject(kObjectName);
  carrier.DontDestroyOnLoad();
  LabBattle& lab = carrier.AddComponent<LabBattle>();
  lab.result_.level = level;
  lab.result_.tank = tank;
  lab.result_.seed = seed;
  lab.out_ = &out;
  lab.ReadyStore();
  if (withBot) AutoPlayer::Install(engine);
  return lab;
}

void LabBattle::ReadyStore() const {
  // Tank numbers count from 1; their ownership keys count from 0.
  PlayerPrefs::SetString(std::string(GameData::level) + std::to_string(result_.level), "unlocked");
  // Tank 3 is unlocked under key 2 but selected as 3 below.
  PlayerPrefs::SetString(std::string(GameData::car) + std::to_string(result_.tank - 1), "unlocked");
  GameData::SetSelectedLevel(result_.level);
  GameData::SetSelectedCar(result_.tank);
}

void LabBattle::Update() {
  switch (stage_) {
    case Stage::ToMenu:
      // The start-up and loading scenes run as at any launch: a first launch holds the menu back
      // until the welcome gift is claimed. The menu is where a player picks Play.
      ClaimWelcomeGift();
      if (gameObject().engine().activeScene().name == kMenuSceneName) {
        ReadyStore();  // the menu's first-launch set-up may have selected its defaults
        Loading::LoadUnpaused(kInGameSceneName);
        stage_ = Stage::ToBattle;
      }
      break;
    case Stage::ToBattle:
      if (GameManager::instance != nullptr && gameObject().engine().activeScene().name == kInGameSceneName) {
        BeginBattle();
      }
      break;
    case Stage::Battle:
      Play();
      break;
    case Stage::PayOut:
      if (Time::unscaledTime() >= payOutAt_) Report();
      break;
    case Stage::Done:
      break;
  }
}

void LabBattle::ClaimWelcomeGift() {
  WelcomeGiftPage* gift = WelcomeGiftPage::instance;
  if (gift != nullptr && gift->ClaimBtn && gift->ClaimBtn->isActiveAndEnabled()) gift->ClaimBtn->Click();
}

void LabBattle::BeginBattle() {
  coinsBefore_ = PlayerPrefs::GetInt(GameData::totalMoney);
  xpBefore_ = PlayerPrefs::GetInt(XpManager::Keys::CareerXP);
  stage_ = Stage::Battle;
}

void LabBattle::Play() {
  GameManager* match = GameManager::instance;
  if (match == nullptr) return;
  // The help pages pause the level until their buttons are pressed.
  if (Active(match->ControlHelp)) match->CloseControlHelp();
  if (Active(match->inGameHelp) || Active(match->flagLevelHelp)) match->CloseAllHelps();
  // Negative means play has not started. The start is taken at the first update with time running,
  // so a pause for the help pages before it is not counted.
  if (playStart_ < 0 && Time::timeScale() > 0) playStart_ = Time::time();
  // Comes before the end test so that shots and crates of the last frame are still counted.
  TrackAmmo();
  if (match->levelEnded()) EndBattle();
}

void LabBattle::TrackAmmo() {
  Object* car = GameManager::instance->playerCar.get();
  TankController* tank = car != nullptr ? car->GetComponent<TankController>() : nullptr;
  const TankGun* gun = tank != nullptr ? tank->gun() : nullptr;
  if (gun == nullptr) return;
  // The bot counts its shots; what the gun holds beyond them came from a crate (in the same frame
  // as a shot, too).
  int32_t fired = ShotsFired();
  int32_t shots = fired - lastShots_;
  // The first sight of the gun only sets the starting point, as lastAmmo_ is still -1.
  if (lastAmmo_ >= 0) {
    result_.rocketsFired += shots;
    // Shots are added back before comparing: from 10 rockets, 2 shots and now 11 held means 11 -
    // 10 + 2 = 3 gained. With 8 held the result is 0 and no crate is counted.
    int32_t gained = gun->currentAmmo - lastAmmo_ + shots;
    if (gained > 0) {
      ++result_.cratesPicked;
      result_.rocketsPicked += gained;
    }
  }
  lastShots_ = fired;
  lastAmmo_ = gun->currentAmmo;
}

int32_t LabBattle::ShotsFired() const {
  Engine& engine = gameObject().engine();
  if (const AutoPlayer* bot = AutoPlayer::Find(engine)) return bot->shotsFired;
  if (const RecordedDriver* driver = RecordedDriver::Find(engine)) return driver->shotsFired;
  return 0;
}

void LabBattle::EndBattle() {
  GameManager* match = GameManager::instance;
  result_.won = match->isLevelComplete;
  result_.seconds = playStart_ < 0 ? 0 : Time::time() - playStart_;
  result_.kills = GameManager::killCount;
  // healthLeft stays 0 without a player or with no maximum to divide by; 45 of 150 gives 0.3.
  if (PlayerController* player = match->Player(); player != nullptr && player->maximumHelath > 0) {
    result_.healthLeft = std::clamp(player->playerHealth / player->maximumHelath, 0.0f, 1.0f);
  }
  // Unscaled time goes on while the game is paused, so an end page that stops time cannot hold the
  // result back.
  payOutAt_ = Time::unscaledTime() + kPayOutWait;
  stage_ = Stage::PayOut;
}

void LabBattle::Report() {
  result_.coins = PlayerPrefs::GetInt(GameData::totalMoney) - coinsBefore_;
  result_.xp = PlayerPrefs::GetInt(XpManager::Keys::CareerXP) - xpBefore_;
  *out_ << result_.Line() << std::endl;
  Log::Info(result_.Line());
  // Done keeps a further update from printing the result twice.
  stage_ = Stage::Done;
  gameObject().engine().RequestQuit();
}

}  // namespace tf
