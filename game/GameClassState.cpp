#include "game/GameClassState.h"

#include "game/battle/GameManager.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "game/services/ads/AdPageActions.h"
#include "game/services/ads/AdRewardVideo.h"
#include "game/startup/Loading.h"

namespace tf {

void ResetGameClassState() {
  Loading::ResetClassState();
  XpManager::ResetClassState();
  mrk_XPFeedManager::ResetClassState();
  MenuManager::ResetClassState();
  LevelSelectionCamera::ResetClassState();
  LoadCurrentLevel::ResetClassState();
  GameManager::ResetClassState();
  AdPageActions::ResetClassState();
  AdRewardVideo::ResetClassState();
}

}  // namespace tf
