#include "game/battle/SavePointPanel.h"

#include "game/battle/GameManager.h"

namespace tf {

void SavePointPanel::Start() {
  isShowing = true;
  countTimer = 1;
}

void SavePointPanel::Update() {
  // Per frame on purpose: the offer's length is counted in frames, and it drains on while paused.
  if (isShowing) {
    countTimer -= kDrainPerFrame;
    if (fillBar) fillBar->fillAmount = std::max(countTimer, 0.0f);
  }
  if (countTimer <= 0 && isShowing) {
    isShowing = false;
    ExitGame();
  }
}

void SavePointPanel::ExitGame() {
  gameObject().SetActive(false);
  if (GameManager* match = GameManager::instance) {
    match->playerRank = GameManager::kWorstRank;
    match->CheckGameStatus();
  }
}

void SavePointPanel::TestContinueGame() {
  Time::SetTimeScale(1);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
  gameObject().SetActive(false);
}

}  // namespace tf
