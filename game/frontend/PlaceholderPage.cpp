/*
 * Plays music 0 at the start and sends scene changes through the loading scene; without an
 * AudioManager both sounds are skipped.
 */
#include "game/frontend/PlaceholderPage.h"

#include "game/frontend/AudioManager.h"
#include "game/startup/Loading.h"

namespace tf {

void PlaceholderPage::Start() {
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayMusic(0);
}

void PlaceholderPage::PlayClick() {
  if (AudioManager::instance != nullptr) AudioManager::instance->PlaySound(0);
}

void PlaceholderPage::GoToScene(const std::string& sceneName) {
  PlayClick();
  // Stored before the load, so the target is in place when the loading scene runs.
  Loading::nextlevel = sceneName;
  SceneManager::LoadScene(Loading::kSceneName);
}

}  // namespace tf
