// The confirmation pop-up: its entrance, and one more video for extra coins that closes it when
// watched and leaves it open when not.
#include "game/services/rewards/CoinsAddedPopUp.h"

#include <gtest/gtest.h>

#include "RewardsFixture.h"

namespace tf {
namespace {

class CoinsAddedPopUpTest : public testing::RewardsFixture {};

TEST_F(CoinsAddedPopUpTest, SlidesInAndShowsTheCloseButtonLate) {
  popUp_->Open(80, AdManager::RewardDescType::WatchVideo);
  engine().Step();
  EXPECT_GT(popUp_->PopUp->transform().localPosition().y, 100.0f);  // still coming down
  EXPECT_LT(popUp_->CloseBtn->transform().localScale().x, 0.01f);
  Advance(2.0f);
  EXPECT_NEAR(popUp_->PopUp->transform().localPosition().y, 0.0f, 0.01f);
  EXPECT_LT(popUp_->CloseBtn->transform().localScale().x, 0.01f);  // 2.5 s after opening
  Advance(1.2f);
  EXPECT_NEAR(popUp_->CloseBtn->transform().localScale().x, 1.0f, 0.01f);
}

TEST_F(CoinsAddedPopUpTest, WatchedVideoPaysTheExtraCoinsClosesAndToastsTwice) {
  popUp_->Open(80, AdManager::RewardDescType::WatchVideo);
  Log::Clear();
  popUp_->WatchVideoClick();
  ads_->VideoWatchedSuccessfully(true);
  EXPECT_EQ(Balance(), 100);
  EXPECT_FALSE(PopUpShown());
  EXPECT_TRUE(Log::Contains("100 coins added successfully"));
  EXPECT_TRUE(Log::Contains("100 Coins added successfully"));
}

TEST_F(CoinsAddedPopUpTest, UnwatchedVideoChangesNothing) {
  popUp_->Open(80, AdManager::RewardDescType::WatchVideo);
  popUp_->WatchVideoClick();
  ads_->VideoWatchedSuccessfully(false);
  EXPECT_EQ(Balance(), 0);
  EXPECT_TRUE(PopUpShown());
  EXPECT_EQ(PopUpAmount(), "Your reward 80 Coins");
}

}  // namespace
}  // namespace tf
