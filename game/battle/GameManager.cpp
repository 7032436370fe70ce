#include "game/battle/GameManager.h"

#include <algorithm>
#include <string>

#include "game/GameClassState.h"
#include "game/battle/Hud.h"
#include "game/battle/LevelManager.h"
#include "game/battle/PlayerController.h"
#include "game/battle/PlayerShield.h"
#include "game/frontend/AudioManager.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/Loading.h"
#include "game/state/GameData.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {

GameManager* GameManager::instance = ClassWide(instance);
int32_t GameManager::killCount = ClassWide(killCount);
int32_t GameManager::levelScore = ClassWide(levelScore);

namespace {

void Show(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, int32_t value) {
  if (label) label->text = std::to_string(value);
}

// The entry of a list numbered from 1, or null (with a log line) for a number the list lacks.
Object* Numbered(const std::vector<Ref<Object>>& list, int number, const char* what) {
  if (number < 1 || number > static_cast<int>(list.size())) {
    Log::Warning(std::string("no ") + what + " " + std::to_string(number) + " in the battle scene");
    return nullptr;
  }
  return list[static_cast<size_t>(number - 1)].get();
}

}  // namespace

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Hud* GameManager::HudComponent() const { return hud ? hud->GetComponent<Hud>() : nullptr; }

PlayerController* GameManager::Player() const {
  return playerCar ? playerCar->GetComponent<PlayerController>() : nullptr;
}

int32_t GameManager::RandomRange(int32_t low, int32_t high) { return Random::Range(low, high); }

void GameManager::Start() {
  hasShownPreLf = false;
  int32_t level = GameData::GetSelectedLevel();
  if (AdManager::instance != nullptr) AdManager::instance->RunActions(AdManager::PageType::InGame, level, 0);
  audioObject = gameObject().engine().FindObjectOfType<AudioManager>();
  if (audioObject) audioObject->PlayMusic(kBattleMusic);
  ShowControls(false);
  instance = this;  // before the tank and level start, since they report to the match controller
  PutChosenTankAndLevelInPlay();
  SetTheme();
  isLevelFailed = isLevelComplete = false;
  playerCar = gameObject().engine().FindWithTag(tags::kPlayerCar);
  killCount = 0;
  levelScore = 0;
  CheckTarget();
  playerRank = kWorstRank;
  Invoke(&GameManager::ChangeRank, 1);
  StartCoroutine(RankingSequence());
  if (level == 1) {
    Invoke(&GameManager::ShowHelp, 1);
  } else {
    ShowControls(true);
  }
}

void GameManager::PutChosenTankAndLevelInPlay() {
  // A saved number outside the scene's lists (a store from another version, a hand edit) plays
  // the first tank or level set-up rather than none.
  Object* tank = Numbered(playerCars, GameData::GetSelectedCar(), "tank");
  if (tank == nullptr && !playerCars.empty()) tank = playerCars.front().get();
  if (tank != nullptr) tank->SetActive(true);
  Object* setup = Numbered(levels, GameData::GetSelectedLevel(), "level set-up");
  if (setup == nullptr && !levels.empty()) setup = levels.front().get();
  if (setup != nullptr) setup->SetActive(true);
}

void GameManager::ShowControls(bool shown) {
  Show(RccHud, shown);
  Show(RtcHud, shown);
}

void GameManager::Update() {
  AnswerBackKey();
  if (levelEnded()) return;
  TankGun* gun = TankGun::lastCreated();
  if (AmmoOver && gun != nullptr) AmmoOver->SetActive(gun->currentAmmo <= 0);
}

void GameManager::AnswerBackKey() {
  // On a desktop the Escape key (the device's Back key) pauses the battle and resumes it. Over a
  // help page, the continue offer or a result page it does nothing: those pages have their own way on.
  if (!Input::GetKeyDown(KeyCode::Escape) || levelEnded() || helpShowing()) return;
  if (paused()) {
    ResumeGame();
  } else if (!(GameContinuePopUp && GameContinuePopUp->activeSelf())) {
    PauseGame();
  }
}

bool GameManager::helpShowing() const {
  for (const Ref<Object>* page : {&ControlHelp, &inGameHelp, &flagLevelHelp}) {
    if (*page && (*page)->activeSelf()) return true;
  }
  return false;
}

bool GameManager::paused() const { return pausePage && pausePage->activeSelf(); }

// ----- kills and the end of the level ---------------------------------------------------------

void GameManager::AiBlastStats() {
  ++killCount;
  Invoke(&GameManager::LCDelay, kCompletionDelay);
  ShowKill();
  levelScore += kScorePerKill;
  CheckTarget();
  playerRank = RandomRange(1, 2);
  ChangeRank();
}

void GameManager::LCDelay() {
  LevelManager* settings = LevelManager::instance;
  if (settings == nullptr) return;
  bool killsMet = killCount >= settings->enemyBlastTarget;
  bool flagsMet = !isCaptureFlagMode || flagCount >= settings->captureFlagTargets;
  if (killsMet && flagsMet) CallLevelComplete();
}

void GameManager::CallLevelComplete() {
  if (levelEnded()) return;
  isLevelComplete = true;
  HoldBattleBehindResult();
  Show(levelCompletePage, true);
  if (audioObject) {
    audioObject->StopAllMusic();
    audioObject->PlayMusic(kLevelCompleteMusic);
  }
}

void GameManager::HoldBattleBehindResult() {
  // The result page reports the level as it ended: the HUD, its clock and notices go, and the tank
  // leaves the player's hands (it can neither fire nor be destroyed any more). The world behind the
  // page goes on moving.
  Show(hud, false);
  ShowControls(false);
  for (const Ref<Object>* notice : {&killPopUp, &totaledPopUp, &GameContinuePopUp, &AmmoOver}) Show(*notice, false);
  if (countDownTxt) countDownTxt->gameObject().SetActive(false);
  if (playerCar) {
    if (auto* tank = playerCar->GetComponent<TankController>()) tank->canControl = false;
  }
}

void GameManager::ShowFailedPage() {
  isLevelFailed = true;
  HoldBattleBehindResult();
  Show(levelFailedPage, true);
  if (audioObject) {
    audioObject->StopAllMusic();
    audioObject->PlayMusic(kLevelFailedMusic);
  }
}

void GameManager::CheckGameStatus() {
  Log::Info("player rank " + std::to_string(playerRank));
  if (levelEnded()) return;
  Show(GameContinuePopUp, false);
  ShowFailedPage();
}

void GameManager::BeforeContinuePopUp() {
  if (levelEnded()) return;
  Show(totaledPopUp, true);
  if (!hasShownPreLf) {
    Invoke(&GameManager::ContinueGamePopUp, kContinueOfferDelay);
  } else {
    CancelInvoke(&GameManager::ContinueGamePopUp);
    Invoke(&GameManager::CallLfDelay, kContinueOfferDelay);
  }
}

void GameManager::ContinueGamePopUp() {
  if (levelEnded()) return;
  Show(GameContinuePopUp, true);
  Show(totaledPopUp, false);
}

void GameManager::CallLfDelay() {
  if (levelEnded()) return;
  ShowFailedPage();
}

void GameManager::ContinueGameAfterVideo() {
  Log::Info("continue requested: rewarded video");
  if (AdManager::instance == nullptr) {
    Log::Warning("no services object: no video, so no continue");
    return;
  }
  Ref<GameManager> self = this;  // the video may end after the battle scene is gone
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    GameManager* match = self.get();
    if (!rewarded || match == nullptr) return;
    // A continue only revives a tank waiting on the offer; once the level has ended there is none.
    if (match->levelEnded()) return;
    Time::SetTimeScale(1);
    Show(match->GameContinuePopUp, false);
    Show(match->totaledPopUp, false);
    match->ResetPlayer();
    match->hasShownPreLf = true;
  });
}

void GameManager::ResetPlayer() {
  if (PlayerController* player = Player()) player->ResetPlayer();
}

void GameManager::ShowKill() {
  if (levelEnded()) return;  // the kill counts, but its notice would show through the result page
  Show(killPopUp, true);
  Invoke(&GameManager::DisablKillPopUp, kKillNoticeTime);
}

void GameManager::DisablKillPopUp() { Show(killPopUp, false); }

// ----- HUD and ranking ------------------------------------------------------------------------

void GameManager::CheckTarget() {
  Hud* h = HudComponent();
  if (h == nullptr) return;
  SetLabel(h->killCountTxt, killCount);
  SetLabel(h->levelScoreTxt, levelScore);
}

void GameManager::ChangeRank() {
  Hud* h = HudComponent();
  if (h == nullptr || !h->rankTxt) return;
  int32_t target = LevelManager::instance != nullptr ? LevelManager::instance->enemyBlastTarget : 0;
  h->rankTxt->text = std::to_string(killCount) + "/" + std::to_string(target);
}

void GameManager::CheckRankingAccordingToLevel() {
  playerRank = RankFor(killCount, GameData::GetSelectedLevel(), playerRank,
                       [this](int32_t low, int32_t high) { return RandomRange(low, high); });
}

Routine GameManager::RankingSequence() {
  for (;;) {
    co_await WaitForSeconds{kRankingWait};
    CheckRankingAccordingToLevel();
    ChangeRank();
    co_await WaitForSeconds{kRankingWait};
  }
}

void GameManager::CheckHealthBar() {
  Hud* h = HudComponent();
  PlayerController* player = Player();
  if (h == nullptr || !h->healthBar || player == nullptr || player->maximumHelath <= 0) return;
  // Health can dip below zero before the tank is destroyed; the bar just shows it empty.
  h->healthBar->fillAmount = std::clamp(player->playerHealth / player->maximumHelath, 0.0f, 1.0f);
}

void GameManager::CheckCaptureFlagMode() {
  Hud* h = HudComponent();
  if (h == nullptr || LevelManager::instance == nullptr) return;
  // No flags wanted hides every slot; otherwise the wanted slots are shown and the rest keep what
  // the scene gave them.
  int32_t targets = LevelManager::instance->captureFlagTargets;
  for (size_t i = 0; i < h->captureFlagsObjects.size(); ++i) {
    if (targets <= 0) {
      Show(h->captureFlagsObjects[i], false);
    } else if (static_cast<int32_t>(i) < targets) {
      Show(h->captureFlagsObjects[i], true);
    }
  }
}

void GameManager::CheckFlagTarget() {
  if (LevelManager::instance == nullptr || flagCount >= LevelManager::instance->captureFlagTargets) return;
  ++flagCount;
  if (Hud* h = HudComponent()) h->EnableFlag(flagCount - 1);
  if (PlayerController* player = Player()) Show(player->playerFlag, false);
}

void GameManager::Shield() {
  if (playerCar) {
    if (auto* shield = playerCar->GetComponent<PlayerShield>()) shield->Shield();
  }
}

void GameManager::Boost() {
  if (playerCar) {
    if (auto* vehicle = playerCar->GetComponent<VehicleController>()) vehicle->Boost();
  }
}

// ----- pause, help and leaving ----------------------------------------------------------------

void GameManager::PauseGame() {
  Show(hud, false);
  AudioListener::SetVolume(0);
  Show(pausePage, true);
  Time::SetTimeScale(0);
}

float GameManager::SavedVolume() {
  // The player's master volume from the settings; never set, it is full.
  return PlayerPrefs::GetFloat(GameData::soundKey, 1.0f);
}

void GameManager::ResumeGame() {
  // A help page under the pause page keeps the clock stopped until the help is closed.
  if (!helpShowing()) Time::SetTimeScale(1);
  AudioListener::SetVolume(SavedVolume());
  Show(pausePage, false);
  Show(hud, true);
}

void GameManager::ShowHelp() {
  Time::SetTimeScale(0);
  Show(ControlHelp, true);
}

void GameManager::CloseControlHelp() {
  Show(ControlHelp, false);
  Show(inGameHelp, true);
  ShowControls(true);
}

void GameManager::CloseAllHelps() {
  Time::SetTimeScale(1);
  Show(ControlHelp, false);
  Show(inGameHelp, false);
  Show(flagLevelHelp, false);
}

void GameManager::ShowflagLevelHelp() {
  Time::SetTimeScale(0);
  Show(flagLevelHelp, true);
}

void GameManager::RetryGame() {
  AudioListener::SetVolume(SavedVolume());
  Loading::LoadUnpaused("InGame");
}

void GameManager::HomeBtn() {
  AudioListener::SetVolume(SavedVolume());
  Loading::LoadUnpaused("Menu");
}

void GameManager::SetTheme() {
  int32_t level = GameData::GetSelectedLevel();
  if (level >= 1 && level <= 10) {
    SwitchTheme(level % 2 == 1 ? 1 : 2);
  } else if (level >= 11 && level <= 20) {
    SwitchTheme(3);
  }
}

void GameManager::SwitchTheme(int currentTheme) {
  if (currentTheme < 1 || currentTheme > 4 || currentTheme > static_cast<int>(themes.size())) return;
  Show(themes[static_cast<size_t>(currentTheme - 1)], true);
}

void GameManager::ShowMoreGames() {
  if (AdManager::instance != nullptr) AdManager::instance->ShowMoreGames();
}

}  // namespace tf
