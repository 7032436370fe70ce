#include "game/frontend/LevelSelectionCamera.h"

#include <string>

#include "game/GameClassState.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/state/GameData.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"

namespace tf {

LevelSelectionCamera* LevelSelectionCamera::instance = ClassWide(instance);

void LevelSelectionCamera::Awake() { instance = this; }

void LevelSelectionCamera::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The level after the one chosen last; after the last level, and for a value the store should never
// hold, the first.
int32_t LevelSelectionCamera::FirstCardIndex() {
  int32_t next = GameData::GetSelectedLevel();
  return next < 0 || next >= GameData::totalLevels ? 0 : next;
}

void LevelSelectionCamera::Start() {
  instance = this;
  if (totalMoneyText) totalMoneyText->text = std::to_string(PlayerPrefs::GetInt(GameData::totalMoney));
  indx = FirstCardIndex();
  ShowLevel(indx);
  RestorePlayerName();
  if (playerName) {
    Ref<LevelSelectionCamera> self(this);
    playerName->onEndEdit.AddListener([self](const std::string&) {
      if (self) self->SetPlayerNameFromInputField();
    });
  }
  DeActiveRankDataPopUp();
}

void LevelSelectionCamera::RestorePlayerName() {
  if (playerName && PlayerPrefs::HasKey(keys::kPlayerName))
    playerName->SetText(PlayerPrefs::GetString(keys::kPlayerName));
}

// Characters, not bytes: a name typed with accents or in another script is kept while typing only
// once it is as long as a plain one would have to be.
size_t LevelSelectionCamera::CharacterCount(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) != 0x80) ++count;  // every byte but a UTF-8 continuation byte starts a character
  }
  return count;
}

void LevelSelectionCamera::Update() {
  if (!playerName || CharacterCount(playerName->text()) < kNameSavedWhileTyping) return;
  // Written only when it changed: the name is typed over many frames and each write reaches the disk.
  if (PlayerPrefs::GetString(keys::kPlayerName) != playerName->text()) {
    PlayerPrefs::SetString(keys::kPlayerName, playerName->text());
  }
}

void LevelSelectionCamera::SetPlayerNameFromInputField() {
  if (playerName) PlayerPrefs::SetString(keys::kPlayerName, playerName->text());
}

void LevelSelectionCamera::ShowLevel(int32_t) {
  if (MylvlNo) MylvlNo->text = std::to_string(indx + 1);
  for (const Ref<Object>& card : Levels) {
    if (card) card->SetActive(false);
  }
  if (indx >= 0 && indx < static_cast<int32_t>(Levels.size()) && Levels[static_cast<size_t>(indx)]) {
    Levels[static_cast<size_t>(indx)]->SetActive(true);
  } else {
    Log::Error("level selection has no card for level " + std::to_string(indx + 1));
  }
}

void LevelSelectionCamera::OnNext() {
  indx++;
  if (indx >= GameData::totalLevels) indx = 0;
  ShowLevel(indx);
  RefreshShownCardLock();
}

void LevelSelectionCamera::OnPrev() {
  indx--;
  if (indx < 0) indx = GameData::totalLevels - 1;
  ShowLevel(indx);
  RefreshShownCardLock();
}

// The card now on screen checks its lock. A card seen for the first time also checks it when it
// starts; a card seen before is refreshed here, so the lock always belongs to the card shown.
void LevelSelectionCamera::RefreshShownCardLock() {
  LoadCurrentLevel* card = nullptr;
  if (indx >= 0 && indx < static_cast<int32_t>(Levels.size()) && Levels[static_cast<size_t>(indx)]) {
    card = Levels[static_cast<size_t>(indx)]->GetComponent<LoadCurrentLevel>();
  }
  if (card == nullptr) card = LoadCurrentLevel::instance;
  if (card != nullptr) card->Lockcheck();
}

void LevelSelectionCamera::LoadSelectedLevel() {
  if (!LoadCurrentLevel::IsLevelUnlocked(indx + 1)) return;
  GameData::SetSelectedLevel(indx + 1);
  if (MenuManager::instance != nullptr) MenuManager::instance->ShowGarage();
}

void LevelSelectionCamera::HideAllSets() {
  for (const Ref<Object>& set : ArenaSets) {
    if (set) set->SetActive(false);
  }
}

void LevelSelectionCamera::ShowCurrentArena(int32_t arenaNum) {
  HideAllSets();
  if (arenaNum < 0 || arenaNum >= static_cast<int32_t>(ArenaSets.size()) || !ArenaSets[static_cast<size_t>(arenaNum)]) {
    Log::Error("level selection has no arena set " + std::to_string(arenaNum));
    return;
  }
  ArenaSets[static_cast<size_t>(arenaNum)]->SetActive(true);
}

void LevelSelectionCamera::ActiveRankDataPopUp() {
  if (RankDataPopUp) RankDataPopUp->SetActive(true);
}

void LevelSelectionCamera::DeActiveRankDataPopUp() {
  if (RankDataPopUp) RankDataPopUp->SetActive(false);
}

}  // namespace tf
