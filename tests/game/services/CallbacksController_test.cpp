// Coin rewards: every kind adds to the balance; only some would thank the player with a pop-up.
#include "game/services/rewards/CallbacksController.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class CallbacksControllerTest : public testing::EngineFixture {
 protected:
  // The base set-up has to run first, because the object is created in the engine it provides.
  void SetUp() override {
    EngineFixture::SetUp();
    callbacks_ = &engine().CreateObject("CallbacksController").AddComponent<CallbacksController>();
  }
  CallbacksController* callbacks_ = nullptr;
};

TEST_F(CallbacksControllerTest, CoinsAddToTheBalanceAndOnlyPopUpKindsAskForThePopUp) {
  using RT = AdManager::RewardType;
  struct Case {
    RT type;
    bool popUp;
  };
  const Case cases[] = {{RT::WelcomeGift, false},
                        {RT::Coins, true},
                        {RT::DoubleCoins, true},
                        {RT::Resume, true},
                        {RT::WatchVideoAgain, false}};
  // The balance starts at 40 and not at 0, so a reward that overwrote it would be noticed. The
  // five cases take it to 65, 90, 115, 140 and 165.
  PlayerPrefs::SetInt("totalMoney", 40);
  int expected = 40;
  for (const Case& c : cases) {
    // Clearing the log for each case keeps an earlier pop-up line from being counted for a kind
    // that shows none.
    Log::Clear();
    callbacks_->AddCoins(25, AdManager::RewardDescType::Other, c.type);
    expected += 25;
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), expected) << static_cast<int>(c.type);
    EXPECT_EQ(Log::Contains("confirmation pop-up"), c.popUp) << static_cast<int>(c.type);
  }
}

// The static pointer must not outlive its object. The step lets the destruction take place before
// the pointer is read again.
TEST_F(CallbacksControllerTest, InstanceIsForgottenWithItsObject) {
  EXPECT_EQ(CallbacksController::instance, callbacks_);
  Destroy(callbacks_->gameObject());
  engine().Step();
  EXPECT_EQ(CallbacksController::instance, nullptr);
}

}  // namespace
}  // namespace tf
