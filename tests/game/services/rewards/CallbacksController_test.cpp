// Coin rewards: what each kind pays, when the pop-up thanks the player, coin videos, and the delayed
// social bonuses, which count game time and outlive a scene change.
#include "game/services/rewards/CallbacksController.h"

#include <gtest/gtest.h>

#include <limits>

#include "RewardsFixture.h"
#include "platform/device.h"

namespace tf {
namespace {

using RT = AdManager::RewardType;
using RDT = AdManager::RewardDescType;

// Pays coins through the controller, directly or by way of AdManager, and then reads the saved
// balance and the pop-up. AddCoins and coin videos pay within the call, while follows and delayed
// bonuses wait for game time, so those tests must advance the clock before they look. Balance,
// pop-up and the list of opened pages persist between the cases of a loop, which is why each loop
// either resets them or keeps a running total.
class CallbacksControllerTest : public testing::RewardsFixture {};

TEST_F(CallbacksControllerTest, AddCoinsPaysEveryKindAndOnlySomeOpenThePopUp) {
  struct Case {
    RT type;
    bool popUp;
  };
  const Case cases[] = {{RT::WelcomeGift, false},
                        {RT::Coins, true},
                        {RT::DoubleCoins, true},
                        {RT::Resume, true},
                        {RT::WatchVideoAgain, false}};
  // Starting from 40 shows that coins are added to the balance and do not replace it: 65 after the
  // first case, 165 after the fifth.
  PlayerPrefs::SetInt("totalMoney", 40);
  int expected = 40;
  for (const Case& c : cases) {
    // A pop-up left open by the previous case would make a kind that opens none look as if it did.
    popUp_->Close();
    callbacks_->AddCoins(25, RDT::WatchVideo, c.type);
    expected += 25;
    EXPECT_EQ(Balance(), expected) << static_cast<int>(c.type);
    EXPECT_EQ(PopUpShown(), c.popUp) << static_cast<int>(c.type);
  }
}

TEST_F(CallbacksControllerTest, PopUpThanksByTheKindOfReward) {
  struct Case {
    RDT desc;
    const char* text;
  };
  const Case cases[] = {{RDT::WelcomeGift, "as it was"},
                        {RDT::WatchVideo, "Thank you for Watching!"},
                        {RDT::Sharing, "Thank you for Sharing!"},
                        {RDT::Rating, "Thank you for Rating!"},
                        {RDT::Notification, ""},
                        {RDT::Other, ""}};
  for (const Case& c : cases) {
    // The marker tells a text left alone from one that was written: the welcome gift keeps it,
    // while notification and other rewards replace it with an empty text.
    popUp_->Desc->text = "as it was";
    callbacks_->AddCoins(75, c.desc, RT::Coins);
    EXPECT_EQ(PopUpDesc(), c.text) << static_cast<int>(c.desc);
    EXPECT_EQ(PopUpAmount(), "Your reward 75 Coins");
  }
}

TEST_F(CallbacksControllerTest, BalanceStopsAtTheTopOfTheStoredRangeInsteadOfWrapping) {
  PlayerPrefs::SetInt("totalMoney", std::numeric_limits<int32_t>::max() - 10);
  // Only 10 more coins fit below the 32-bit maximum, so adding 500 stops at the maximum and does
  // not turn negative.
  callbacks_->AddCoins(500, RDT::WatchVideo, RT::Coins);
  EXPECT_EQ(Balance(), std::numeric_limits<int32_t>::max());
}

TEST_F(CallbacksControllerTest, CoinsArePaidWithoutAPopUpInTheRun) {
  Destroy(popUp_->gameObject());
  // The step completes the destruction, so the payment runs with no pop-up in the scene; popUp_
  // must not be used from here on.
  engine().Step();
  callbacks_->AddCoins(30, RDT::WatchVideo, RT::Coins);
  EXPECT_EQ(Balance(), 30);
}

TEST_F(CallbacksControllerTest, OnlyARewardedCoinVideoPays) {
  // Payment needs both conditions, a rewarded video and the kind Coins. The amount is 120 in each
  // case, so a zero balance can only come from the flag or the kind.
  struct Case {
    bool rewarded;
    RT kind;
    int paid;
  };
  const Case cases[] = {{true, RT::Coins, 120}, {false, RT::Coins, 0},      {true, RT::DoubleCoins, 0},
                        {true, RT::Resume, 0},  {true, RT::WelcomeGift, 0}, {true, RT::WatchVideoAgain, 0}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("totalMoney", 0);
    popUp_->Close();
    ads_->VideoRewardType = c.kind;
    ads_->VideoRewardCoins = 120;
    callbacks_->VideoRewardCallback(c.rewarded);
    EXPECT_EQ(Balance(), c.paid) << c.rewarded << " " << static_cast<int>(c.kind);
    EXPECT_EQ(PopUpShown(), c.paid > 0);
  }
  // The text still comes from the first case, the only one that pays.
  EXPECT_EQ(PopUpDesc(), "Thank you for Watching!");
}

TEST_F(CallbacksControllerTest, FollowOpensThePageMarksItAndPaysTwoSecondsLater) {
  callbacks_->TwitterFollow(200);
  ASSERT_FALSE(Device::openedUrls().empty());
  EXPECT_EQ(Device::openedUrls().back(), "https://twitter.example/treadfire");
  EXPECT_EQ(PlayerPrefs::GetString("TwitterUsed"), "true");
  // The two advances stop on either side of the two-second delay, at 1.9 s and 2.1 s. The page and
  // the "used" key are checked before them because neither waits for the payment.
  Advance(1.9f);
  EXPECT_EQ(Balance(), 0);
  EXPECT_FALSE(PopUpShown());
  Advance(0.2f);
  EXPECT_EQ(Balance(), 200);
  EXPECT_TRUE(PopUpShown());
  EXPECT_EQ(PopUpDesc(), "Thank you for Sharing!");
  EXPECT_EQ(PopUpAmount(), "Your reward 200 Coins");
}

// The pages reach the follows through the services object; each opens its own page and marks its
// own network.
TEST_F(CallbacksControllerTest, EveryFollowOfTheServicesObjectOpensItsPageAndPaysLater) {
  struct Case {
    // Lambdas without captures convert to plain function pointers, so one loop can drive four
    // different methods.
    void (*follow)(AdManager&, int32_t);
    const char* page;
    const char* usedKey;
  };
  const Case cases[] = {
      {[](AdManager& a, int32_t coins) { a.FBLike(coins); }, "https://facebook.example/treadfire", "FacebookUsed"},
      {[](AdManager& a, int32_t coins) { a.YoutubeSubscribe(coins); }, "https://youtube.example/treadfire",
       "YoutubeUsed"},
      {[](AdManager& a, int32_t coins) { a.TwitterFollow(coins); }, "https://twitter.example/treadfire", "TwitterUsed"},
      {[](AdManager& a, int32_t coins) { a.InstagramFollow(coins); }, "https://instagram.example/treadfire",
       "InstagramUsed"},
  };
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usedKey);
    c.follow(*ads_, 50);
    ASSERT_FALSE(Device::openedUrls().empty());
    // Opened pages pile up over the cases, so the last entry is the one to compare.
    EXPECT_EQ(Device::openedUrls().back(), c.page);
    EXPECT_EQ(PlayerPrefs::GetString(c.usedKey), "true");
    Advance(1.9f);
    EXPECT_EQ(Balance(), expected);
    Advance(0.2f);
    expected += 50;
    EXPECT_EQ(Balance(), expected);
    EXPECT_EQ(PopUpDesc(), "Thank you for Sharing!");
  }
  ads_->AddCoinsWithDelay(1, 25, RDT::Rating);
  Advance(1.1f);
  // The four follows have paid 200 by now, and this one-second bonus brings the balance to 225.
  EXPECT_EQ(Balance(), expected + 25);
  EXPECT_EQ(PopUpDesc(), "Thank you for Rating!");
}

TEST_F(CallbacksControllerTest, FollowWithoutBonusMarksTheNetworkAndPaysNothing) {
  callbacks_->InstagramFollow(0);
  // Three seconds is well past the two-second delay, so a late payment would have shown up.
  Advance(3);
  EXPECT_EQ(PlayerPrefs::GetString("InstagramUsed"), "true");
  EXPECT_EQ(Balance(), 0);
  EXPECT_FALSE(PopUpShown());
}

TEST_F(CallbacksControllerTest, DelayedBonusHoldsWhilePausedAndSurvivesASceneChange) {
  callbacks_->AddCoinsWithDelay(2, 150, RDT::Rating);
  Time::SetTimeScale(0);
  // If the delay counted real time, these four seconds would already have paid the two-second
  // bonus.
  engine().Step(240);  // four real seconds, no game time
  EXPECT_EQ(Balance(), 0);
  Time::SetTimeScale(1);
  SceneManager::LoadScene("Menu");
  engine().Step();
  // The scene must really have changed, or the payment below would say nothing about surviving it.
  ASSERT_EQ(engine().activeScene().name, "Menu");
  Advance(2.1f);
  EXPECT_EQ(Balance(), 150);
  EXPECT_EQ(PopUpDesc(), "Thank you for Rating!");
}

TEST_F(CallbacksControllerTest, InstanceIsForgottenWithItsObject) {
  EXPECT_EQ(CallbacksController::instance, callbacks_);
  Destroy(callbacks_->gameObject());
  // The static pointer is checked after the step, once the object is really gone; a leftover
  // pointer would lead later callers to a destroyed controller.
  engine().Step();
  EXPECT_EQ(CallbacksController::instance, nullptr);
}

}  // namespace
}  // namespace tf
