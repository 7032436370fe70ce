#include "game/GameClassState.h"

#include "game/battle/AiManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/InGamePowerManager.h"
#include "game/frontend/AudioManager.h"
#include "game/frontend/ExitPopUp.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/RatePage.h"
#include "game/frontend/SharePage.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_RewardsManager.h"
#include "game/progression/mrk_SessionRewards.h"
#include "game/progression/mrk_XPDisplayBar.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/XMLReader.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/leaderboards/PlayServicesController.h"
#include "game/services/notifications/NotificationController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/CoinsAddedPopUp.h"
#include "game/services/rewards/FacebookController.h"
#include "game/services/rewards/PreLFPage.h"
#include "game/services/rewards/SocialBtnsController.h"
#include "game/startup/Loading.h"
#include "game/startup/WelcomeGiftPage.h"

namespace tf {

void ResetGameClassState() {
  Loading::ResetClassState();
  XpManager::ResetClassState();
  mrk_XPFeedManager::ResetClassState();
  mrk_RewardsManager::ResetClassState();
  mrk_SessionRewards::ResetClassState();
  mrk_XPDisplayManager::ResetClassState();
  mrk_XPDisplayBar::ResetClassState();
  MenuManager::ResetClassState();
  LevelSelectionCamera::ResetClassState();
  LoadCurrentLevel::ResetClassState();
  GameManager::ResetClassState();
  AiManager::ResetClassState();
  InGamePowerManager::ResetClassState();
  AdManager::ResetClassState();
  AdController::ResetClassState();
  NotificationController::ResetClassState();
  CallbacksController::ResetClassState();
  CoinsAddedPopUp::ResetClassState();
  FacebookController::ResetClassState();
  PreLFPage::ResetClassState();
  SocialBtnsController::ResetClassState();
  ExitPopUp::ResetClassState();
  RatePage::ResetClassState();
  SharePage::ResetClassState();
  PlayServicesController::ResetClassState();
  WebViewController::ResetClassState();
  MenuAdPage::ResetClassState();
  LCMoreGames::ResetClassState();
  WelcomeGiftPage::ResetClassState();
  XMLReader::ResetClassState();
  AudioManager::ResetClassState();
}

}  // namespace tf
