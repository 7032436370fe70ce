#include "game/progression/LevelComplete.h"

#include <cstdint>
#include <string>

#include "game/frontend/MenuManager.h"
#include "game/progression/LevelResults.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/Loading.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {

namespace {

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void LevelComplete::OnEnable() {
  int32_t level = LevelResults::PlayedLevel();
  Log::Info("------- level complete page, level " + std::to_string(level));
  // Runs before the page's start, so the services see the total before this level adds to it.
  if (AdManager::instance != nullptr) {
    AdManager::instance->RunActions(AdManager::PageType::LC, level, PlayerPrefs::GetInt(GameData::totalScore));
  }
}

void LevelComplete::Start() {
  int32_t level = LevelResults::PlayedLevel();
  int32_t kills = LevelResults::Kills();
  // Counted in 64 bits: a corrupt "selectedLevel" at the top of the int range must not wrap round.
  PlayerPrefs::SetString(std::string(GameData::level) + std::to_string(static_cast<int64_t>(level) + 1), "unlocked");
  levelScore = LevelResults::EarnedScore();
  SetLabel(rankTxt, LevelResults::PlaceText(LevelResults::PlayerPlace()));
  SetLabel(scoreTxt, std::to_string(levelScore));
  SetLabel(killTxt, std::to_string(kills));
  LevelResults::AddToSaved(GameData::totalMoney, levelScore);
  SetLabel(coinsTxt, std::to_string(PlayerPrefs::GetInt(GameData::totalMoney)));
  LevelResults::SaveLevelResults(level);
  // The running total grows by the whole new balance, not by this level's coins.
  LevelResults::AddToSaved(GameData::totalScore, PlayerPrefs::GetInt(GameData::totalMoney));
  SetLabel(levelNo, std::to_string(level));
  Capacitycheck();
  Invoke(&LevelComplete::DelayForXp, kXpRefreshDelay);
}

void LevelComplete::DelayForXp() {
  if (mrk_XPDisplayManager::Instance != nullptr) mrk_XPDisplayManager::Instance->UpdateXp();
}

void LevelComplete::Capacitycheck() {
  int32_t kills = LevelResults::Kills();
  if (LevelResults::PlayedLevel() != 1 || kills < 2 || !Capacity) return;
  if (auto* gauge = Capacity->GetComponent<Image>()) gauge->fillAmount = static_cast<float>(kills) * kCapacityPerKill;
}

void LevelComplete::ReplayGame() { Loading::LoadUnpaused("InGame"); }

void LevelComplete::ContinueGame() {
  MenuManager::fromLevelComplete = true;
  Loading::LoadUnpaused("Menu");
}

}  // namespace tf
