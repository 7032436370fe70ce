// The pop-up pages: the Back key's exit pop-up (and its hand-over to the web exit page when
// online), the rating and sharing pages with their one-time bonuses, and the staggered entrance
// of PopUpTweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/ExitPopUp.h"
#include "game/frontend/PopUpTweens.h"
#include "game/frontend/RatePage.h"
#include "game/frontend/SharePage.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/FakeWebView.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/rewards/CallbacksController.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using testing::FakeWebView;

// StoreOpenings compares each opened address with this string as a whole, so a listing link that
// differs in a single character counts as no opening.
constexpr const char* kStoreListing = "market://details?id=com.treadfire.tankbattle";

// The services objects the pages call: the services object (held back from its start-up duties),
// the coin rewards and the web-view bridge over a scriptable activity.
class PopUpsTest : public testing::EngineFixture {
 protected:
  // The fake activity is installed before the WebViewController is created, and the three service
  // objects are built inside one construction block. The closing Step gives them a frame before a
  // derived fixture opens its own block for the page under test.
  void SetUp() override {
    EngineFixture::SetUp();
    web_ = &InstallFake<WebViewActivity, FakeWebView>();
    engine().BeginConstruction();
    ads_ = &engine().CreateObject("AdManager").AddComponent<AdManager>();
    // Even disabled, the component still carries the settings: the tests write links, coin amounts
    // and texts to it, and the pages act on them.
    ads_->SetEnabled(false);
    engine().CreateObject("CallbacksController").AddComponent<CallbacksController>();
    engine().CreateObject("WebViewController").AddComponent<WebViewController>();
    engine().EndConstruction();
    engine().Step();
  }

  // Read from the store at each call, so a bonus shows up here only once it has been saved.
  static int Balance() { return PlayerPrefs::GetInt("totalMoney"); }
  static float ScaleX(const Ref<Object>& o) { return o->transform().localScale().x; }
  // A tap of the Back key: down for one frame, up at the next.
  void PressBack() {
    InputFeed::Tap(KeyCode::Escape);
    engine().Step(2);
  }
  // Counts over all addresses opened so far in the test, each comparison adding 0 or 1. A second
  // rating therefore brings the count to 2 rather than back to 1.
  int StoreOpenings() const {
    int n = 0;
    for (const auto& url : Device::openedUrls()) n += url == kStoreListing;
    return n;
  }

  // Both pointers are set in SetUp and refer to objects the fixture does not own.
  FakeWebView* web_ = nullptr;
  AdManager* ads_ = nullptr;
};

// ----- the exit pop-up -------------------------------------------------------------------------

class ExitPopUpTest : public PopUpsTest {
 protected:
  // The component sits on the root and the visible canvas is its child. Hiding ExitInNoNet leaves
  // the root active, so the component can still answer the next Back key.
  void SetUp() override {
    PopUpsTest::SetUp();
    engine().BeginConstruction();
    Object& root = engine().CreateObject("ExitPopUp");
    exit_ = &root.AddComponent<ExitPopUp>();
    Object& whole = CreateCanvas("ExitInNoNet");
    whole.transform().SetParent(&root.transform());
    Object& panel = CreateUiObject("PopUp", &whole.transform());
    exit_->ExitInNoNet = &whole;
    exit_->PopUp = &panel;
    exit_->YesBtn = &CreateUiObject("YesBtn", &panel.transform());
    exit_->NoBtn = &CreateUiObject("NoBtn", &panel.transform());
    engine().EndConstruction();
    engine().Step();
    // Drops whatever the set-up frames sent to the activity, so the tests can compare the list of
    // calls from its first entry.
    web_->calls.clear();
  }

  // True only when the flag and the canvas agree. A false result can come from either one alone,
  // so the offline test checks both separately after closing.
  bool NativeOpen() const { return exit_->isNativeExtiOpened && exit_->ExitInNoNet->activeSelf(); }

  ExitPopUp* exit_ = nullptr;
};

// The link is set on purpose: the empty call list at the end then shows that the missing
// connection, not a missing page, kept the web view out of it.
TEST_F(ExitPopUpTest, OfflineBackOpensTheGamesOwnPopUpThenClosesIt) {
  ads_->ExitLink = "https://promo.example/exit.html";  // no use without a connection
  Device::SetNetworkReachable(false);
  EXPECT_FALSE(exit_->ExitInNoNet->activeSelf());
  PressBack();
  EXPECT_TRUE(NativeOpen());
  PressBack();
  EXPECT_FALSE(exit_->isNativeExtiOpened);
  EXPECT_FALSE(exit_->ExitInNoNet->activeSelf());
  EXPECT_TRUE(web_->calls.empty());
}

// Three presses are traced here. The first sends showExitView with the link and the device
// identifier, separated by a space; the second sends hideWebView; the third adds no call, so the
// count stays at 2 while the native pop-up opens.
TEST_F(ExitPopUpTest, OnlineWithAnExitPageBackGoesToTheWebViewAndThePopUpStaysShut) {
  ads_->ExitLink = "https://promo.example/exit.html";
  PressBack();
  EXPECT_FALSE(NativeOpen());
  EXPECT_EQ(web_->calls,
            (std::vector<std::string>{"showExitView https://promo.example/exit.html " + Device::identifier()}));
  // The page on screen takes the key even once the connection has dropped; with it gone, the
  // game's own pop-up answers.
  Device::SetNetworkReachable(false);
  PressBack();
  EXPECT_EQ(web_->calls.size(), 2u);
  EXPECT_EQ(web_->calls[1], "hideWebView");
  EXPECT_FALSE(NativeOpen());
  PressBack();
  EXPECT_TRUE(NativeOpen());
  EXPECT_EQ(web_->calls.size(), 2u);
}

// ExitLink keeps its initial value and the network is left as the fixture has it, so only the lack
// of a page sends Back to the native pop-up.
TEST_F(ExitPopUpTest, OnlineWithoutAnExitPageTheGamesOwnPopUpOpens) {
  PressBack();
  EXPECT_TRUE(NativeOpen());
  EXPECT_TRUE(web_->calls.empty());
}

// By the second press both conditions for the web page hold, a connection and a link. The press
// must still close the open pop-up first, without a call to the activity.
TEST_F(ExitPopUpTest, AnOpenPopUpClosesOnBackWhenTheConnectionHasComeBack) {
  Device::SetNetworkReachable(false);
  PressBack();
  ASSERT_TRUE(NativeOpen());
  Device::SetNetworkReachable(true);
  ads_->ExitLink = "https://promo.example/exit.html";
  PressBack();
  EXPECT_FALSE(exit_->isNativeExtiOpened);
  EXPECT_TRUE(web_->calls.empty());
}

// The two buttons start apart: about 0.45 s after the key Yes has begun to grow while No is still
// at 0, and by about 1.45 s both are at full size. The clicks are then called on the component
// directly; No must hide the canvas without asking to quit, and only Yes may request it.
TEST_F(ExitPopUpTest, ButtonsGrowInAfterThePanelAndYesQuitsNoCloses) {
  PressBack();
  EXPECT_EQ(ScaleX(exit_->YesBtn), 0.0f);
  EXPECT_EQ(ScaleX(exit_->NoBtn), 0.0f);
  Advance(0.45f);
  EXPECT_GT(ScaleX(exit_->YesBtn), 0.0f);
  EXPECT_EQ(ScaleX(exit_->NoBtn), 0.0f);
  Advance(1.0f);
  EXPECT_NEAR(ScaleX(exit_->YesBtn), 1.0f, 1e-3f);
  EXPECT_NEAR(ScaleX(exit_->NoBtn), 1.0f, 1e-3f);
  exit_->NoClick();
  EXPECT_FALSE(exit_->ExitInNoNet->activeSelf());
  EXPECT_FALSE(Device::quitRequested());
  exit_->YesClick();
  EXPECT_TRUE(Device::quitRequested());
}

// ----- the rating page -------------------------------------------------------------------------

class RatePageTest : public PopUpsTest {
 protected:
  // The scene text is given a recognisable value so that a test can tell an untouched description
  // from a configured one. The success callback only counts, which lets the tests see a rating
  // apart from its coins.
  void SetUp() override {
    PopUpsTest::SetUp();
    engine().BeginConstruction();
    Object& page = CreateCanvas("RatePage");
    rate_ = &page.AddComponent<RatePage>();
    rate_->PopUp = &CreateUiObject("PopUp", &page.transform());
    // StarClick counts from 1 while the names count from 0: StarClick(5) lights all five of these.
    for (int i = 0; i < 5; i++)
      rate_->FillStars.push_back(&CreateUiObject("FillStar" + std::to_string(i), &page.transform()));
    rate_->RateBtn = &CreateUiObject("RateBtn", &page.transform());
    rate_->ThankYouBtn = &CreateUiObject("ThankYouBtn", &page.transform());
    rate_->Desc = &CreateUiObject("Desc", &page.transform()).AddComponent<Text>();
    rate_->Desc->text = "as the scene has it";
    engine().EndConstruction();
    engine().Step();
    RatePage::AddRateSuccessCallBack([this] { ++successes_; });
  }

  // Counts the active stars without looking at their position, so it shows how many are lit but
  // not which ones.
  int LitStars() const {
    int lit = 0;
    for (const auto& star : rate_->FillStars) lit += star->activeSelf();
    return lit;
  }

  RatePage* rate_ = nullptr;
  int successes_ = 0;
};

// The second opening shows that a text set between Close and Open is taken up at once, without a
// frame in between.
TEST_F(RatePageTest, OpeningClearsTheStarsAndButtonsAndKeepsTheSceneTextWhenNoneIsConfigured) {
  rate_->Open();
  EXPECT_TRUE(rate_->gameObject().activeSelf());
  EXPECT_EQ(LitStars(), 0);
  EXPECT_FALSE(rate_->RateBtn->activeSelf());
  EXPECT_FALSE(rate_->ThankYouBtn->activeSelf());
  EXPECT_EQ(rate_->Desc->text, "as the scene has it");
  rate_->Close();
  ads_->RateDesc = "Rate us five stars!";
  rate_->Open();
  EXPECT_EQ(rate_->Desc->text, "Rate us five stars!");
}

// The stars and the buttons follow different rules. Taps on 3, 5 and 2 leave 3, 5 and 5 stars lit,
// since a lower tap puts none out, but the button follows the latest tap: thanks for 3, rating for
// 5, thanks again for 2.
TEST_F(RatePageTest, StarsLightUpToTheTappedOneAndKeepEarlierOnes) {
  rate_->Open();
  rate_->StarClick(3);
  EXPECT_EQ(LitStars(), 3);
  EXPECT_TRUE(rate_->ThankYouBtn->activeSelf());
  EXPECT_FALSE(rate_->RateBtn->activeSelf());
  rate_->StarClick(5);
  EXPECT_EQ(LitStars(), 5);
  EXPECT_TRUE(rate_->RateBtn->activeSelf());
  EXPECT_FALSE(rate_->ThankYouBtn->activeSelf());
  rate_->StarClick(2);
  EXPECT_EQ(LitStars(), 5);
  EXPECT_TRUE(rate_->ThankYouBtn->activeSelf());
  EXPECT_FALSE(rate_->RateBtn->activeSelf());
}

// A bonus of 300 is configured and the 3 s wait outlasts the payment delay, so a balance of 0
// means this path pays nothing, not that the coins are still on their way.
TEST_F(RatePageTest, ThankYouRatesWithoutStoreOrCoins) {
  ads_->RateCoins = 300;
  rate_->Open();
  rate_->StarClick(2);
  rate_->ThankYouClick();
  Advance(3);
  EXPECT_EQ(PlayerPrefs::GetString("IsRated"), "true");
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(StoreOpenings(), 0);
  EXPECT_EQ(successes_, 1);
  EXPECT_FALSE(rate_->gameObject().activeSelf());
}

// The store, the saved mark and the callback come with the click itself; only the coins wait. They
// are absent at 1.9 s and present at 2.1 s. The second round opens the store again, making 2, but
// the balance stays at 300 instead of reaching 600.
TEST_F(RatePageTest, RatingOpensTheStoreAndPaysTheBonusOnceTwoSecondsLater) {
  ads_->RateCoins = 300;
  rate_->Open();
  rate_->StarClick(5);
  rate_->RateClick();
  EXPECT_EQ(StoreOpenings(), 1);
  EXPECT_EQ(PlayerPrefs::GetString("IsRated"), "true");
  EXPECT_EQ(successes_, 1);
  Advance(1.9f);
  EXPECT_EQ(Balance(), 0);
  Advance(0.2f);
  EXPECT_EQ(Balance(), 300);
  rate_->Open();  // opened again, by whatever means, after the game was rated
  rate_->StarClick(5);
  rate_->RateClick();
  Advance(3);
  EXPECT_EQ(Balance(), 300);
  EXPECT_EQ(StoreOpenings(), 2);
}

// RateCoins is left as created. Four stars are tapped here, and RateClick opens the store just as
// it does after five.
TEST_F(RatePageTest, WithoutABonusTheStoreStillOpens) {
  rate_->Open();
  rate_->StarClick(4);
  rate_->RateClick();
  Advance(3);
  EXPECT_EQ(StoreOpenings(), 1);
  EXPECT_EQ(Balance(), 0);
}

// ----- the sharing page ------------------------------------------------------------------------

class SharePageTest : public PopUpsTest {
 protected:
  // The close button starts with x and y at 0, so any growth is visible in ScaleX. The sharing
  // settings are written after the page's first frame; a test can still change them before its own
  // Open or click.
  void SetUp() override {
    PopUpsTest::SetUp();
    engine().BeginConstruction();
    Object& page = CreateCanvas("SharePage");
    share_ = &page.AddComponent<SharePage>();
    share_->PopUp = &CreateUiObject("PopUp", &page.transform());
    share_->CloseBtn = &CreateUiObject("CloseBtn", &page.transform());
    share_->CloseBtn->transform().SetLocalScale(Vector3{0, 0, 1});
    share_->Desc = &CreateUiObject("Desc", &page.transform()).AddComponent<Text>();
    engine().EndConstruction();
    engine().Step();
    ads_->ShareUrl = "https://promo.example/treadfire";
    ads_->ShareCoins = 150;
    ads_->ShareDesc = "Share for 150 coins";
  }

  SharePage* share_ = nullptr;
};

// The checks fall at 2.45 s (still 0), 2.60 s (growing) and 3.05 s (full size), which brackets the
// start of the growth and bounds its length.
TEST_F(SharePageTest, TheCloseButtonGrowsOnlyAfterTwoAndAHalfSeconds) {
  share_->Open();
  EXPECT_EQ(share_->Desc->text, "Share for 150 coins");
  EXPECT_EQ(ScaleX(share_->CloseBtn), 0.0f);
  Advance(2.45f);
  EXPECT_EQ(ScaleX(share_->CloseBtn), 0.0f);
  Advance(0.15f);
  EXPECT_GT(ScaleX(share_->CloseBtn), 0.0f);
  Advance(0.45f);
  EXPECT_NEAR(ScaleX(share_->CloseBtn), 1.0f, 1e-3f);
}

// The page is already inactive when the coins arrive between 1.9 s and 2.1 s, so the delayed
// payment must not depend on the page staying open. Sharing a second time leaves the balance at
// 150, not 300.
TEST_F(SharePageTest, SharingPaysTheBonusOnceTwoSecondsLaterWhateverTheShareDid) {
  share_->Open();
  share_->ShareClick();
  EXPECT_EQ(PlayerPrefs::GetString("IsFBShared"), "true");
  EXPECT_FALSE(share_->gameObject().activeSelf());
  Advance(1.9f);
  EXPECT_EQ(Balance(), 0);
  Advance(0.2f);
  EXPECT_EQ(Balance(), 150);
  share_->Open();
  share_->ShareClick();
  Advance(3);
  EXPECT_EQ(Balance(), 150);
}

// ShareCoins stays at 150 from SetUp, so a balance of 0 after 3 s comes from the failure and not
// from an empty bonus.
TEST_F(SharePageTest, AFailedShareCountsAsSharedButPaysNothingAndThePageStaysOpen) {
  struct Case {
    const char* name;
    std::string link;
    bool activityRefuses;
  };
  const Case cases[] = {
      {"the activity refuses", "https://promo.example/treadfire", true},
      {"no web address to share", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the mark saved in the first round would satisfy the second round's check before
    // its click had done anything.
    PlayerPrefs::DeleteKey("IsFBShared");
    ads_->ShareUrl = c.link;
    web_->shareFails = c.activityRefuses;
    share_->Open();
    share_->ShareClick();
    EXPECT_EQ(PlayerPrefs::GetString("IsFBShared"), "true");
    EXPECT_TRUE(share_->gameObject().activeSelf());
    Advance(3);
    EXPECT_EQ(Balance(), 0);
    // A failed share leaves the page open, so it is closed by hand before the next round opens it.
    share_->Close();
  }
}

// The mark that a failed share saves must not use up the bonus. The retry is made on the same open
// page, without a new Open, and this time closes it and pays the 150.
TEST_F(SharePageTest, ARetryAfterAFailedSharePaysTheBonusOnce) {
  PlayerPrefs::DeleteKey("IsFBShared");
  web_->shareFails = true;
  share_->Open();
  share_->ShareClick();
  Advance(3);
  EXPECT_EQ(Balance(), 0);
  web_->shareFails = false;
  share_->ShareClick();
  EXPECT_FALSE(share_->gameObject().activeSelf());
  Advance(2.1f);
  EXPECT_EQ(Balance(), 150);
}

// Whatever the link's scheme, a share that goes through pays the page's bonus when it is above 0.
TEST_F(SharePageTest, ASharedStoreOrAppLinkPaysAsAWebLinkDoesAndABonusOfZeroOrLessPaysNothing) {
  // The coins are signed because one row uses a negative amount: -300 must leave the balance at 0,
  // not take coins away.
  struct Case {
    const char* link;
    int32_t coins;
    int paid;
  };
  const Case cases[] = {
      {"market://details?id=com.treadfire.tankbattle", 150, 150},
      {"treadfire://battle/3", 150, 150},
      {"https://promo.example/treadfire", 0, 0},
      {"https://promo.example/treadfire", -300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + std::string(" for ") + std::to_string(c.coins));
    // Both resets are needed for each row to stand alone. With the earlier share still marked, the
    // second row would earn nothing, as a repeated share does; with the balance kept, it would
    // read 300 instead of 150.
    PlayerPrefs::DeleteKey("IsFBShared");
    PlayerPrefs::SetInt("totalMoney", 0);
    ads_->ShareUrl = c.link;
    ads_->ShareCoins = c.coins;
    share_->Open();
    share_->ShareClick();
    // Checked for the rows without a payout too: a share that goes through closes the page whether
    // or not it earns coins.
    EXPECT_FALSE(share_->gameObject().activeSelf());
    Advance(3);
    EXPECT_EQ(Balance(), c.paid);
  }
}

// ----- PopUpTweens -----------------------------------------------------------------------------

TEST_F(PopUpsTest, EveryEntranceStaggersTheContentFromTheSameBaseDelay) {
  // The expected waits are the configured delay plus 0.1 s for each place in its list: 0.2 gives
  // 0.3 s and 0.4 s for the two content objects, and 0.5 gives 0.6 s for the single button.
  engine().BeginConstruction();
  Object& popUp = CreateCanvas("PopUp");
  Object& first = CreateUiObject("First", &popUp.transform());
  Object& second = CreateUiObject("Second", &popUp.transform());
  Object& button = CreateUiObject("Button", &popUp.transform());
  PopUpTweens& tweens = popUp.AddComponent<PopUpTweens>();
  tweens.popUpScaleTime = 0.5f;
  tweens.popUpDelayTime = 0.2f;
  tweens.tweenPopUpObjects = {&first, &second};
  tweens.buttonScaleTime = 0.3f;
  tweens.buttonDelayTime = 0.5f;
  tweens.tweenButtonObjects = {&button};
  // Deactivated before construction ends, so the first entrance is the one the loop starts.
  popUp.SetActive(false);
  engine().EndConstruction();
  engine().Step();

  // Repeating the entrance catches a delay that adds up from one showing to the next, which would
  // push the later starts past these checks. Within a round the checks fall at 0.28, 0.33, 0.43,
  // 0.68 and 1.68 s.
  for (int shown = 0; shown < 3; shown++) {
    SCOPED_TRACE("entrance " + std::to_string(shown + 1));
    popUp.SetActive(true);
    // No frame runs between the activation and these checks, so the start values must be set by
    // the activation itself. From the second round on, the objects come in at scale 1 from the
    // round before.
    EXPECT_EQ(tweens.delayOnStart, 0.5f);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.3f);
    EXPECT_EQ(button.transform().localScale().x, 0.0f);
    Advance(0.28f);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.3f);
    Advance(0.05f);  // past 0.3 s: the first moves, the second waits until 0.4 s
    // Any change from 1.3 counts as movement, since the content shrinks towards 1 while the button
    // grows from 0.
    EXPECT_NE(first.transform().localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(second.transform().localScale().x, 1.3f);
    Advance(0.1f);
    EXPECT_NE(second.transform().localScale().x, 1.3f);
    EXPECT_EQ(button.transform().localScale().x, 0.0f);  // waits 0.6 s
    Advance(0.25f);
    EXPECT_GT(button.transform().localScale().x, 0.0f);
    Advance(1);
    EXPECT_NEAR(first.transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(second.transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-3f);
    // Switching the object off makes the next SetActive(true) a real change of state, which is
    // what plays the entrance again.
    popUp.SetActive(false);
  }
}

}  // namespace
}  // namespace tf
