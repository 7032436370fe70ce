/*
 * Walks the menus and result pages by clicking buttons found by name. Update lets Act run once
 * enough real time has passed; Act clears a pop-up first, then hands over to the handler for the
 * active scene. A handler returns true when it has acted, which restarts the pause, and false to
 * be asked again next frame. The menu steps keep no place of their own: each reads the pages and
 * PlayerPrefs afresh. For a battle the pilot remembers its level and starting coins, so that its
 * result is recorded once and checked against the store.
 */
#include "app/FrontEndPilot.h"

#include <string>

#include "game/battle/GameManager.h"
#include "game/frontend/GarageSelection.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/LevelFailed.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"
#include "runtime/ui/UiPointer.h"

namespace tf {
namespace {

constexpr int kTanks = 15;

// The first object named `name` at or below `root`, active or not.
Object* Below(Object& root, const std::string& name) {
  // Depth first, a parent before its children, so the first match in tree order wins. The match
  // may be inactive; Press checks that itself.
  if (root.name() == name) return &root;
  for (Transform* child : root.transform().children()) {
    if (Object* found = Below(child->gameObject(), name)) return found;
  }
  return nullptr;
}

// Null both for a page that is absent and for one that is hidden; Press accepts that null, so
// callers can pass the result straight on.
Object* ActivePage(Engine& engine, const char* name) {
  Object* page = engine.FindObject(name);
  return page != nullptr && page->activeInHierarchy() ? page : nullptr;
}

// Any value other than exactly "unlocked", a missing key included, counts as locked.
bool Unlocked(const std::string& key) { return PlayerPrefs::GetString(key) == "unlocked"; }
bool LevelUnlocked(int number) { return Unlocked(std::string(GameData::level) + std::to_string(number)); }
// Tanks are keyed by an index from 0, levels by a number from 1.
bool TankOwned(int index) { return Unlocked(std::string(GameData::car) + std::to_string(index)); }

// Pop-ups that come up over a page, and the button that sends each away without taking its offer.
constexpr const char* kPopUpCloseButtons[] = {"RewardCloseBtn", "PrestigeCancelBtn", "CloseBtn", "NoBtn"};

}  // namespace

FrontEndPilot& FrontEndPilot::Install(Engine& engine) {
  // A second call returns the running pilot with its log and limits untouched, so there are never
  // two pilots pressing at once.
  if (FrontEndPilot* running = Find(engine)) return *running;
  Object& carrier = engine.CreateObject(kObjectName);
  carrier.DontDestroyOnLoad();
  Log::Info("autoplay plays the whole game");
  return carrier.AddComponent<FrontEndPilot>();
}

FrontEndPilot* FrontEndPilot::Find(Engine& engine) {
  for (FrontEndPilot* pilot : engine.FindObjectsOfType<FrontEndPilot>(true)) {
    // A pilot on a destroyed object does not count, so Install can then put in a new one.
    if (!pilot->gameObject().isDestroyed()) return pilot;
  }
  return nullptr;
}

void FrontEndPilot::Update() {
  // Tests whether a verdict exists, not its value: a failed run (false) stops the presses just as
  // a won one does.
  if (verdict_) return;
  // Real time: pages such as the pause page and the help pages stand the game's clock still.
  sincePress_ += Time::unscaledDeltaTime();
  if (sincePress_ < kPressInterval) return;
  // Only a successful step restarts the pause. After a false, sincePress_ stays above the interval
  // and Act is tried again on the next frame, so a page that is still opening is caught as soon as
  // it is ready.
  if (Act()) sincePress_ = 0;
}

// Clicks a button only where a player could: page present, widget and its parents active, control
// interactable. False means nothing was clicked, and the caller may try another page or wait.
bool FrontEndPilot::Press(Object* page, const char* button) {
  if (page == nullptr) return false;
  Object* widget = Below(*page, button);
  if (widget == nullptr || !widget->activeInHierarchy()) return false;
  auto* control = widget->GetComponent<Button>();
  if (control == nullptr || !control->interactable) return false;
  return UiPointer::Of(gameObject().engine()).Click(*widget);
}

bool FrontEndPilot::Act() {
  // Comes before the scene's own handler, since a pop-up can lie over any page, a result page
  // included.
  if (ClosePopUp()) return true;
  const std::string scene = gameObject().engine().activeScene().name;
  if (scene == "InGame") return Battle();
  if (scene == "Menu") return Menu();
  // Every scene other than the two named above is treated as start-up.
  return StartUp();
}

bool FrontEndPilot::ClosePopUp() {
  for (Button* button : gameObject().engine().FindObjectsOfType<Button>()) {
    Object& widget = button->gameObject();
    if (!button->interactable || !widget.activeInHierarchy()) continue;
    for (const char* name : kPopUpCloseButtons) {
      // Names must match exactly. When a click does not land, the search goes on to the other
      // buttons.
      if (widget.name() == name && UiPointer::Of(gameObject().engine()).Click(widget)) return true;
    }
  }
  return false;
}

bool FrontEndPilot::StartUp() { return Press(ActivePage(gameObject().engine(), "WelcomeGiftPage"), "ClaimBtn"); }

bool FrontEndPilot::Menu() {
  Engine& engine = gameObject().engine();
  // The garage and level selection are looked for before the main menu, so they win if the main
  // menu is still active beneath them.
  if (Object* page = ActivePage(engine, "GaragePage")) return Garage(*page);
  if (Object* page = ActivePage(engine, "LevelSelectionPage")) return LevelSelection(*page);
  return Press(ActivePage(engine, "MainMenuPage"), "PlayBtn");
}

// The highest unlocked number wins, even past a gap. Level 1 needs no key, so a fresh store gives
// 1.
int FrontEndPilot::TargetLevel() const {
  int target = 1;
  for (int n = 2; n <= CampaignLog::kLevels; ++n) {
    if (LevelUnlocked(n)) target = n;
  }
  return target;
}

bool FrontEndPilot::LevelSelection(Object& page) {
  auto* levels = page.GetComponent<LevelSelectionCamera>();
  if (levels == nullptr) return false;
  // indx counts from 0 and levels from 1. With indx 1 and target 4, level 2 is shown, so NextBtn
  // is pressed in two separate turns before SelectBtn.
  int shown = levels->indx + 1;
  int target = TargetLevel();
  if (shown < target) return Press(&page, "NextBtn");
  if (shown > target) return Press(&page, "PrevBtn");
  return Press(&page, "SelectBtn");
}

int FrontEndPilot::BestTankToPlay() const {
  // The dearest tank it owns or can buy now: prices rise with the tanks' health and fire rate.
  int coins = PlayerPrefs::GetInt(GameData::totalMoney);
  int best = 0;
  const auto* garage = gameObject().engine().FindObjectOfType<GarageSelection>();
  for (int index = 0; index < kTanks; ++index) {
    // Without a garage, or past the end of its cost list, a tank counts as costing 0.
    int price = garage != nullptr && index < static_cast<int>(garage->carCosts.size())
                    ? garage->carCosts[static_cast<size_t>(index)]
                    : 0;
    // The last index that passes wins. With 500 coins, no tank owned and costs of 0, 300 and 900
    // for the first three, index 1 beats index 0 and index 2 fails.
    if (TankOwned(index) || price <= coins) best = index;
  }
  return best;
}

bool FrontEndPilot::Garage(Object& page) {
  auto* garage = page.GetComponent<GarageSelection>();
  if (garage == nullptr) return false;
  int want = BestTankToPlay();
  // The garage is not taking clicks yet; false brings the pilot back next frame.
  if (!garage->canClick) return false;
  if (garage->carIndx < want) return Press(&page, "NextBtn");
  if (garage->carIndx > want) return Press(&page, "PrevBtn");
  if (!TankOwned(want)) {
    int price = want < static_cast<int>(garage->carCosts.size()) ? garage->carCosts[static_cast<size_t>(want)] : 0;
    if (!Press(&page, "BuyBtn")) return false;
    // The purchase is logged only if the store now shows the tank as owned. The next turn still
    // wants this tank: the coins have dropped, but owning it is enough.
    if (TankOwned(want)) {
      log_.TankBought(want + 1, price);
      Log::Info("autoplay bought tank " + std::to_string(want + 1) + " for " + std::to_string(price) + " coins");
    }
    return true;
  }
  return Press(&page, "playBtn");
}

bool FrontEndPilot::Battle() {
  Engine& engine = gameObject().engine();
  GameManager* match = GameManager::instance;
  if (match == nullptr) return false;
  if (battle_.get() != match) {
    // A new battle (from the garage, or a replay from a result page): its level, and the store as
    // it stands before the battle pays anything.
    battle_ = match;
    battleLevel_ = GameData::GetSelectedLevel();
    coinsAtStart_ = PlayerPrefs::GetInt(GameData::totalMoney);
    resultRecorded_ = false;
  }
  // The flag alone is not enough: ResultPage waits until the page itself is active. Results come
  // before the help pages and the continue offer.
  if (match->isLevelComplete && match->levelCompletePage) return ResultPage(*match->levelCompletePage, true);
  if (match->isLevelFailed && match->levelFailedPage) return ResultPage(*match->levelFailedPage, false);
  if (Press(ActivePage(engine, "ControlHelp"), "NextBtn")) return true;
  if (Press(ActivePage(engine, "InGameHelp"), "PlayBtn")) return true;
  if (Press(ActivePage(engine, "FlagLevelHelp"), "OkBtn")) return true;
  if (Press(ActivePage(engine, "PausePage"), "ResumeBtn")) return true;
  // A player takes the one continue the level offers for a video.
  return Press(ActivePage(engine, "GameContinuePopUp"), "WatchVideoBtn");
}

bool FrontEndPilot::ResultPage(Object& page, bool complete) {
  if (!page.activeInHierarchy()) return false;
  if (!resultRecorded_) {
    RecordResult(complete);
    resultRecorded_ = true;
    resultShownFor_ = 0;
    // Nothing was pressed, but true makes Update start its pause anew.
    return true;
  }
  resultShownFor_ += sincePress_;
  if (resultShownFor_ < kResultPageTime || verdict_) return false;
  // The way on: the next level from a won page (through level selection), the same level again
  // from a lost one.
  return Press(&page, complete ? "NextLevelBtn" : "FailedRetryBtn");
}

void FrontEndPilot::RecordResult(bool complete) {
  int level = battleLevel_;
  int paid = 0;
  if (complete) {
    // Battle has already checked that levelCompletePage exists. A loss leaves paid at 0, so its
    // coins must be unchanged.
    if (auto* page = GameManager::instance->levelCompletePage->GetComponent<LevelComplete>()) paid = page->levelScore;
  }
  int coins = PlayerPrefs::GetInt(GameData::totalMoney);
  // Starting with 500 coins and paid 120, the store must hold exactly 620.
  bool held = coins == coinsAtStart_ + paid;
  // A win must also have unlocked the next level; the last level has none, so there the coins
  // decide alone.
  if (complete && level < CampaignLog::kLevels) held = held && LevelUnlocked(level + 1);
  log_.Result(level, complete, paid, held);
  Log::Info("autoplay: level " + std::to_string(level) + (complete ? " won" : " lost") + " with " +
            std::to_string(GameManager::killCount) + " kills, paid " + std::to_string(paid) + ", coins " +
            std::to_string(coins));
  if (!held) {
    Log::Error("autoplay: the store does not hold what the result page of level " + std::to_string(level) + " paid: " +
               std::to_string(coinsAtStart_) + " + " + std::to_string(paid) + " coins, found " + std::to_string(coins));
    Stop(false, "a result page's pay-out is not in the store");
    // Leaves before the limits below, so a bad pay-out fails the run even when lastLevel was just
    // won.
    return;
  }
  if (complete && lastLevel > 0 && level >= lastLevel) {
    // With maxTries 3, the third loss in a row stops the run; the loss has gone to log_ above
    // before the count is read.
    Stop(true, "level " + std::to_string(lastLevel) + " won");
  } else if (!complete && maxTries > 0 && log_.level(level).lossesInARow >= maxTries) {
    Stop(false, "level " + std::to_string(level) + " not won in " + std::to_string(maxTries) + " tries");
  }
}

void FrontEndPilot::Stop(bool campaignWon, const std::string& why) {
  // Setting the verdict ends all further presses at once, while the quit is only a request that
  // the main loop picks up.
  verdict_ = campaignWon;
  Log::Write(campaignWon ? LogLevel::Info : LogLevel::Error, "autoplay stops: " + why);
  gameObject().engine().RequestQuit();
}

}  // namespace tf
