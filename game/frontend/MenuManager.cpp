/*
 * Changes pages in the menu scene by hiding all of them and then switching one on by its index,
 * with the cameras that go with it. Start saves the two default unlocks before it opens the first
 * page, which fromLevelComplete chooses. The main menu, level selection and the garage also
 * announce themselves to AdManager, while settings does not and leaves the cameras as they were.
 */
#include "game/frontend/MenuManager.h"

#include "game/GameClassState.h"
#include "game/frontend/AudioManager.h"
#include "game/services/ads/AdManager.h"
#include "game/state/GameData.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Ads are paced by the services object of the start-up scene; a menu opened without it (tests,
// tools) still changes pages and only skips the announcement.
void Announce(AdManager::PageType page) {
  if (AdManager::instance == nullptr) return;
  // The third argument carries the total score on the level-complete page; the menu pages pass 0.
  AdManager::instance->RunActions(page, GameData::GetSelectedLevel(), 0);
}

}  // namespace

MenuManager* MenuManager::instance = ClassWide(instance);
bool MenuManager::fromLevelComplete = ClassWide(fromLevelComplete);

void MenuManager::Awake() { instance = this; }

void MenuManager::Start() {
  Device::SetSleepTimeout(Device::kNeverSleep);
  if (audioObject) audioObject->PlayMusic(kMenuMusic);
  // Level 1 and the first tank are always available, whatever the saved state says.
  PlayerPrefs::SetString(std::string(GameData::level) + "1", "unlocked");
  // Tank keys count from 0 and level keys from 1, so the first tank has the suffix "0".
  PlayerPrefs::SetString(std::string(GameData::car) + "0", "unlocked");
  instance = this;
  if (fromLevelComplete) {
    ShowLevelSelection();
  } else {
    ShowMenu();
  }
}

void MenuManager::OnDestroy() {
  // Cleared only by the menu that is registered, so destroying an old menu late cannot erase a
  // newer one.
  if (instance == this) instance = nullptr;
}

void MenuManager::SetActive(const Ref<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

void MenuManager::PlayClick() {
  if (audioObject) audioObject->PlaySound(kClickSound);
}

void MenuManager::HideAllPages() {
  for (const Ref<Object>& page : allPages) SetActive(page, false);
}

void MenuManager::ShowPage(int page) {
  // An index outside allPages switches nothing on. The callers hide every page first, so the
  // screen would then be left with no page.
  if (page >= 0 && page < static_cast<int>(allPages.size())) SetActive(allPages[static_cast<size_t>(page)], true);
}

int MenuManager::CurrentPage() const {
  for (size_t i = 0; i < allPages.size(); ++i) {
    // The lowest index wins if several pages are on.
    if (allPages[i] && allPages[i]->activeSelf()) return static_cast<int>(i);
  }
  return -1;
}

void MenuManager::ShowMenu() {
  PlayClick();
  HideAllPages();
  ShowPage(kMainMenuPage);
  SetActive(menuCamera, true);
  SetActive(menuSet, false);
  SetActive(levelSelectionCamera, false);
  SetActive(garageCamera, false);
  Announce(AdManager::PageType::Menu);
}

void MenuManager::ShowSettings() {
  PlayClick();
  HideAllPages();
  ShowPage(kSettingsPage);
}

void MenuManager::ShowLevelSelection() {
  PlayClick();
  HideAllPages();
  SetActive(menuCamera, true);
  SetActive(garageCamera, false);
  // This method does not switch levelSelectionCamera on, although ShowMenu and ShowGarage switch
  // it off; objects listed in a PageScenery come back when that component is enabled with its
  // page.
  ShowPage(kLevelSelectionPage);
  if (audioObject) audioObject->PlayMusic(kMenuMusic);
  Announce(AdManager::PageType::LvlSelection);
}

void MenuManager::ShowGarage() {
  PlayClick();
  HideAllPages();
  SetActive(levelSelectionIcons, false);
  SetActive(levelSelectionCamera, false);
  SetActive(garageCamera, true);
  ShowPage(kGaragePage);
  Announce(AdManager::PageType::Upgrade);
}

// The three service buttons expect the start-up scene's services object; without it they do nothing.
void MenuManager::ShowLb() {
  if (AdManager::instance != nullptr) AdManager::instance->ShowLeaderBoards();
}

void MenuManager::ShowAch() {
  if (AdManager::instance != nullptr) AdManager::instance->ShowAchievements();
}

void MenuManager::ShowMoreGames() {
  if (AdManager::instance != nullptr) AdManager::instance->ShowMoreGames();
}

}  // namespace tf
