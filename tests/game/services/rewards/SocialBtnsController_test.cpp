// The social panel offers one unused network at a time, in rotation from the stored turn, so each
// network pays its follow bonus once; the single follow buttons pay on every click.
#include "game/services/rewards/SocialBtnsController.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "RewardsFixture.h"
#include "game/frontend/RatePage.h"
#include "game/services/rewards/FBLikeHandler.h"
#include "game/services/rewards/RateBtnHandler.h"

namespace tf {
namespace {

// The order matters: index i here is the same network as button i in BuildPanel and Shown, and as
// the turn number that is stored.
constexpr std::array<const char*, 4> kUsedKeys{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};

class SocialBtnsControllerTest : public testing::RewardsFixture {
 protected:
  // The panel is built hidden, as a page carries it until it comes on screen.
  void BuildPanel() {
    engine().BeginConstruction();
    Object& panel = CreateUiObject("SocialBtnsController", nullptr);
    // Hiding the panel before the component is added keeps construction from counting as coming on
    // screen, which would use up a turn before the test starts.
    panel.SetActive(false);
    social_ = &panel.AddComponent<SocialBtnsController>();
    social_->FBRewardCoins = 10;
    social_->YoutubeRewardCoins = 20;
    social_->TwitterRewardCoins = 30;
    social_->InstagramRewardCoins = 40;
    // Pointers to the controller's own fields let one loop fill all four buttons and labels, in
    // the order of kUsedKeys.
    std::array<Ref<Object>*, 4> buttons{&social_->FacebookBtn, &social_->YoutubeBtn, &social_->TwitterBtn,
                                        &social_->InstagramBtn};
    std::array<Ref<Text>*, 4> texts{&social_->FBCoinsTxt, &social_->YoutubeCoinsTxt, &social_->TwitterCoinsTxt,
                                    &social_->InstagramCoinsTxt};
    for (size_t i = 0; i < 4; ++i) {
      Object& button = CreateUiObject(std::string("Btn") + std::to_string(i), &panel.transform());
      *buttons[i] = &button;
      *texts[i] = &CreateUiObject("Coins", &button.transform()).AddComponent<Text>();
    }
    engine().EndConstruction();
  }

  // Index of the one button shown, -1 for none; fails when more than one is shown.
  int Shown() const {
    const std::array<const Ref<Object>*, 4> buttons{&social_->FacebookBtn, &social_->YoutubeBtn, &social_->TwitterBtn,
                                                    &social_->InstagramBtn};
    // The loop goes on after a match instead of returning, so that a second visible button is
    // caught as well.
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
      if (!(*buttons[static_cast<size_t>(i)])->activeSelf()) continue;
      EXPECT_EQ(shown, -1) << "two buttons shown";
      shown = i;
    }
    return shown;
  }

  SocialBtnsController* social_ = nullptr;
};

TEST_F(SocialBtnsControllerTest, OpeningShowsTheFirstUnusedNetworkFromTheStoredTurn) {
  // One row holds the stored flags and turn before opening, then the button expected and the turn
  // stored afterwards. The new turn is the shown index plus one, or the old turn when nothing is
  // shown.
  struct Case {
    const char* name;
    std::array<const char*, 4> flags;
    int storedTurn;
    int shown;
    int turnAfter;
  };
  // In the second row the search starts at index 2, finds Twitter used, shows 3 and stores 4. In
  // the next row a stored 4 is past the last index, so the search starts again at 0 and stores 1.
  const Case cases[] = {
      {"fresh install", {"false", "false", "false", "false"}, 0, 0, 1},
      {"turn 2, Twitter used", {"false", "false", "true", "false"}, 2, 3, 4},
      {"turn 4 starts at Facebook", {"false", "false", "false", "false"}, 4, 0, 1},
      {"wraps past the end", {"false", "true", "true", "true"}, 2, 0, 1},
      {"damaged turn starts at Facebook", {"true", "false", "false", "false"}, -7, 1, 2},
      {"a damaged flag is not a used one", {"yes", "yes", "yes", "yes"}, 1, 1, 2},
      {"all used", {"true", "true", "true", "true"}, 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from empty prefs, so the turn and flags left by the row before cannot leak
    // into it.
    PlayerPrefs::ResetForTests();
    for (size_t i = 0; i < 4; ++i) PlayerPrefs::SetString(kUsedKeys[i], c.flags[i]);
    PlayerPrefs::SetInt("ScocialBtnType", c.storedTurn);
    BuildPanel();
    social_->Open();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(social_->IsFoundPossibility, c.shown >= 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ScocialBtnType"), c.turnAfter);
    // The amounts show even when no network is left.
    EXPECT_EQ(social_->InstagramCoinsTxt->text, "40");
    // The old panel is destroyed and a frame is run before the next row builds its own and points
    // social_ at it.
    Destroy(social_->gameObject());
    engine().Step();
  }
}

TEST_F(SocialBtnsControllerTest, EachNetworkPaysOnceThenThePanelStaysEmpty) {
  BuildPanel();
  social_->Open();
  int paid = 0;
  for (int round = 0; round < 4; ++round) {
    int shown = Shown();
    // Nothing is stored at the start, so the rotation begins at 0 and each click moves it on by
    // one: 0, 1, 2, 3.
    ASSERT_EQ(shown, round);
    switch (shown) {
      case 0:
        social_->FacebookBtnClick();
        break;
      case 1:
        social_->YoutubeBtnClick();
        break;
      case 2:
        social_->TwitterBtnClick();
        break;
      default:
        social_->InstagramBtnClick();
        break;
    }
    // The next network shows at once; the bonus comes two seconds later.
    EXPECT_EQ(Balance(), paid);
    // The rewards set in BuildPanel are 10, 20, 30 and 40, so the running balance goes 10, 30, 60,
    // 100.
    paid += 10 * (round + 1);
    Advance(2.1f);
    EXPECT_EQ(Balance(), paid);
  }
  EXPECT_EQ(Shown(), -1);
  social_->Close();
  social_->Open();
  EXPECT_EQ(Shown(), -1);
  // Three seconds is longer than the bonus delay, so a payment started by reopening the empty
  // panel would show up in the balance.
  Advance(3);
  EXPECT_EQ(Balance(), 100);
}

// Open shows index 0 and stores turn 1, then the activation shows index 1 and stores turn 2. If
// Open searched twice, the first check would already see button 1.
TEST_F(SocialBtnsControllerTest, ComingOnScreenAdvancesTheTurnOnce) {
  BuildPanel();
  social_->Open();  // shown by code while hidden: one search, not two
  EXPECT_EQ(Shown(), 0);
  social_->Close();
  social_->gameObject().SetActive(true);  // shown by its page
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("ScocialBtnType"), 2);
}

TEST_F(SocialBtnsControllerTest, SingleFollowButtonPaysOnEveryClick) {
  // The network is marked as used beforehand to show that this button ignores the flag. Two clicks
  // at 50 coins each give 100.
  PlayerPrefs::SetString("FacebookUsed", "true");
  engine().BeginConstruction();
  Object& object = CreateUiObject("FBLikeBtn", nullptr);
  Button& button = object.AddComponent<Button>();
  object.AddComponent<FBLikeHandler>().RewardCoins = 50;
  engine().EndConstruction();
  button.Click();
  Advance(2.1f);
  button.Click();
  Advance(2.1f);
  EXPECT_EQ(Balance(), 100);
}

TEST_F(SocialBtnsControllerTest, RateButtonGreysOutOnceRated) {
  // Builds a button with its rate handler in one construction step. The handler reads the stored
  // rating as it comes up, so the prefs must be set before this is called.
  auto build = [this](const std::string& name) -> Button& {
    engine().BeginConstruction();
    Object& object = CreateUiObject(name, nullptr);
    Button& button = object.AddComponent<Button>();
    object.AddComponent<RateBtnHandler>();
    engine().EndConstruction();
    return button;
  };
  Button& onScreen = build("RateOnScreen");
  Button& hidden = build("RateHidden");
  EXPECT_TRUE(onScreen.interactable);
  EXPECT_EQ(onScreen.onClick.listenerCount(), 1u);
  // This button was built active like the first one and is hidden only now, so the rating reaches
  // it while it is inactive.
  hidden.gameObject().SetActive(false);
  engine().BeginConstruction();
  RatePage& ratePage = CreateUiObject("RatePage", nullptr).AddComponent<RatePage>();
  engine().EndConstruction();
  ratePage.ThankYouClick();
  EXPECT_FALSE(onScreen.interactable);
  EXPECT_TRUE(hidden.interactable);  // it was not listening

  // With the rating already stored, a new button comes up disabled and without a click listener,
  // unlike the first one, which had exactly one.
  PlayerPrefs::SetString("IsRated", "true");
  Button& later = build("RateLater");
  EXPECT_FALSE(later.interactable);
  EXPECT_EQ(later.onClick.listenerCount(), 0u);
}

}  // namespace
}  // namespace tf
