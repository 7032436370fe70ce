// From launch to the menu: the welcome gift of the first launch, the 8-second fallback, the
// menu-ad picture, the session count and the objects that outlive the start-up scene.
#include <gtest/gtest.h>

#include "game/GameClassState.h"
#include "game/frontend/AudioManager.h"
#include "game/services/config/XMLReader.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/startup/StartupFixture.h"
#include "game/startup/WelcomeGiftPage.h"
#include "platform/device.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

// Part of the line logged for a request to open the menu. Counting it shows whether both the
// picture and the timer asked, which the scene name alone cannot tell.
constexpr const char* kMenuRequest = "opening the menu scene";

// Two pixels by one at four bytes each make the 8 bytes, all at full value.
std::shared_ptr<Picture> AdPicture() {
  auto picture = std::make_shared<Picture>();
  picture->width = 2;
  picture->height = 1;
  picture->rgba.assign(8, 255);
  return picture;
}

class StartupTest : public testing::StartupFixture {
 protected:
  // The flag has to be stored before Launch, because the start-up scene decides on the gift as it
  // comes up.
  void SecondLaunch() {
    PlayerPrefs::SetString("IsGotWelcomeGift", "true");
    Launch();
  }
  Button& ClaimBtn() { return *Find("ClaimBtn").GetComponent<Button>(); }
};

TEST_F(StartupTest, FirstLaunchShowsTheGiftAndHoldsTheMenuBack) {
  Launch();
  engine().Step();
  EXPECT_TRUE(Log::Contains("----------- welcomegift open"));
  EXPECT_EQ(PlayerPrefs::GetString("IsGotWelcomeGift"), "true");
  EXPECT_TRUE(Find("WelcomeGiftPage").activeInHierarchy());
  EXPECT_FALSE(Find("Loading").activeInHierarchy());  // the overlay does not hide the gift
  // Well past the 8-second fallback, so the timer must not be running, or must not act, while the
  // gift is on screen.
  Advance(20);
  EXPECT_EQ(SceneName(), kStartupSceneName);
  EXPECT_EQ(LogCount(kMenuRequest), 0);
}

TEST_F(StartupTest, ClaimPaysTheGiftOnceThenTheMenuOpensEightSecondsLater) {
  Launch();
  // Fixes the amount after the scene has loaded, so the test does not depend on the value in the
  // tuning file.
  AdManager::instance->WelcomeGiftReward = 500;
  Advance(3);
  ASSERT_TRUE(ClaimBtn().Click());
  EXPECT_FALSE(ClaimBtn().Click());  // the button is off during the closing frame
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 500);
  EXPECT_FALSE(Log::Contains("confirmation pop-up"));
  EXPECT_FALSE(Find("WelcomeGiftPage").activeSelf());
  // The 8 seconds count from the claim and not from launch: claimed at about 3 s, the menu opens
  // at about 11 s.
  float claimedAt = Time::time();
  EXPECT_NEAR(MenuOpenedAt() - claimedAt, 8.0f, 0.05f);
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 500);
}

TEST_F(StartupTest, ClaimAfterThePictureArrivedOpensTheMenuAtOnce) {
  Launch();
  Advance(2);
  // Hands the picture straight to the reader, as a finished download would, so no network is
  // needed.
  XMLReader::instance->MenuAdPictureArrived(AdPicture());
  Advance(2);
  EXPECT_EQ(SceneName(), kStartupSceneName);  // not while the gift is on screen
  ASSERT_TRUE(ClaimBtn().Click());
  float claimedAt = Time::time();
  // Allows two frames at 60 per second, plus a little for rounding, between the click and the
  // menu.
  EXPECT_LE(MenuOpenedAt() - claimedAt, 2.0f / 60.0f + 1e-4f);
  // Runs past the moment when an 8-second timer would fire, to show that it makes no second
  // request.
  Advance(10);
  EXPECT_EQ(LogCount(kMenuRequest), 1);
}

TEST_F(StartupTest, ClosingWithoutClaimPaysNothingAndGoesOnToTheMenu) {
  Launch();
  engine().Step();
  WelcomeGiftPage::instance->Close();
  // MenuOpenedAt gives -1 when the menu never comes, so this check also fails in that case.
  EXPECT_GT(MenuOpenedAt(), 8.0f);
  // Asks for the key and not the amount, because reading a missing balance gives 0 just as a
  // stored 0 would.
  EXPECT_FALSE(PlayerPrefs::HasKey("totalMoney"));
}

TEST_F(StartupTest, QuittingWhileTheGiftIsShownDoesNotOfferItAgain) {
  Launch();
  engine().Step();
  ASSERT_TRUE(Find("WelcomeGiftPage").activeSelf());
  // The flag is written when the gift opens, not when it is claimed. A player who quits here has
  // lost the gift, so the second launch goes to the menu with a balance of 0.
  Restart();
  Launch();
  EXPECT_NEAR(MenuOpenedAt(), 8.0f, 0.05f);
  EXPECT_FALSE(Log::Contains("welcomegift open"));
  EXPECT_FALSE(Find("WelcomeGiftPage").activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 0);
}

TEST_F(StartupTest, SecondLaunchWithoutNetworkOpensTheMenuAtEightSeconds) {
  Device::SetNetworkReachable(false);
  SecondLaunch();
  engine().Step();
  EXPECT_TRUE(Find("Loading").activeInHierarchy());  // the overlay covers the wait
  EXPECT_NEAR(MenuOpenedAt(), 8.0f, 0.05f);
  EXPECT_FALSE(Find("Loading").activeInHierarchy());
  Advance(10);
  EXPECT_FALSE(Log::Contains("welcomegift open"));
  EXPECT_FALSE(Find("MenuAdPage").activeSelf());
  EXPECT_EQ(LogCount(kMenuRequest), 1);
}

TEST_F(StartupTest, PictureStoredAtTwoSecondsOpensTheMenuThenAndTheTimerDoesNothing) {
  SecondLaunch();
  Advance(2);
  XMLReader::instance->MenuAdPictureArrived(AdPicture());
  EXPECT_LT(MenuOpenedAt(), 2.1f);
  Advance(10);
  // The advance above goes to about 12 s, past the 8-second mark, and there is still one request
  // and one load.
  EXPECT_EQ(LogCount(kMenuRequest), 1);
  EXPECT_EQ(LogCount("scene loaded: \"Menu\""), 1);
  EXPECT_TRUE(Find("MenuAdPage").activeSelf());  // the picture was there on arrival
}

TEST_F(StartupTest, PictureAfterTheMenuShowsTheMenuAdAtTheNextArrivalOnly) {
  SecondLaunch();
  ASSERT_GT(MenuOpenedAt(), 0.0f);
  // The menu is already open, so the picture is only stored. It neither opens the menu again nor
  // shows the page over it.
  XMLReader::instance->MenuAdPictureArrived(AdPicture());
  Advance(1);
  EXPECT_EQ(LogCount(kMenuRequest), 1);
  EXPECT_FALSE(Find("MenuAdPage").activeSelf());
  // Changes scene the way the game does, by naming the target and loading the loading scene. The
  // ASSERT inside leaves only this lambda, not the test.
  auto goThroughLoading = [&](const char* scene) {
    Loading::nextlevel = scene;
    SceneManager::LoadScene(kLoadingSceneName);
    Advance(1);
    ASSERT_EQ(SceneName(), scene);
  };
  goThroughLoading(kInGameSceneName);
  EXPECT_FALSE(Find("MenuAdPage").activeSelf());
  goThroughLoading(kMenuSceneName);
  Advance(AdManager::instance->menuAdDelay);  // the picture appears a moment after the menu
  EXPECT_TRUE(Find("MenuAdPage").activeSelf());
  // Hidden by hand, so that a page seen after the next arrival could only have been shown again.
  Find("MenuAdPage").SetActive(false);
  goThroughLoading(kInGameSceneName);
  goThroughLoading(kMenuSceneName);
  EXPECT_FALSE(Find("MenuAdPage").activeSelf());  // once per run
}

// The count is read before it is raised: the first launch sees 0 and stores 1, the second sees 1
// and stores 2.
TEST_F(StartupTest, SessionCountHoldsTheEarlierLaunches) {
  Launch();
  engine().Step();
  EXPECT_EQ(AdManager::instance->SessionCount, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 1);
  Restart();
  Launch();
  engine().Step();
  EXPECT_EQ(AdManager::instance->SessionCount, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 2);
}

// The checks at about 0.9 s and 1.1 s place the switch around one second after launch.
TEST_F(StartupTest, FullScreenIsToggledOnTheFirstLaunchOnly) {
  Launch();
  EXPECT_FALSE(Device::fullScreen());
  Advance(0.9f);
  EXPECT_FALSE(Device::fullScreen());
  Advance(0.2f);
  EXPECT_TRUE(Device::fullScreen());
  EXPECT_EQ(PlayerPrefs::GetInt("EnableFullScreen"), 1);
  Restart();
  // Starting the second run in full screen exposes a repeated toggle, since that would switch it
  // off.
  Device::SetFullScreen(true);  // as the window left it
  Launch();
  Advance(2);
  EXPECT_TRUE(Device::fullScreen());
}

TEST_F(StartupTest, ServicesAndTheirPagesOutliveTheStartupScene) {
  SecondLaunch();
  ASSERT_GT(MenuOpenedAt(), 0.0f);
  ASSERT_NE(AdManager::instance, nullptr);
  EXPECT_EQ(AdManager::instance->name(), "AdManager");
  EXPECT_NE(WelcomeGiftPage::instance, nullptr);
  EXPECT_NE(CallbacksController::instance, nullptr);
  EXPECT_NE(XMLReader::instance, nullptr);
  EXPECT_NE(MenuAdPage::instance, nullptr);
  // The value is negative from the start, before any ad has been shown; CategoryDocumentTest pins
  // it to -90.
  EXPECT_LT(AdManager::instance->LastAdShownTime, 0.0f);
}

TEST_F(StartupTest, GiftPanelSlidesInFromAboveAndSettlesOnItsPlace) {
  Launch();
  engine().Step();
  Object& popUp = Find("WelcomeGiftPage/PopUp");
  EXPECT_GT(popUp.transform().localPosition().y, 900.0f);
  Advance(0.41f);
  // Exact equality is meant: the slide has to end on the target itself, not merely close to it.
  EXPECT_EQ(popUp.transform().localPosition(), Vector3::zero());
}

TEST_F(StartupTest, ClaimButtonSitsInsideTheGiftPanel) {
  Launch();
  engine().Step();
  Advance(0.5f);
  UiRect panel = Find("WelcomeGiftPage/PopUp").GetComponent<RectTransform>()->CanvasRect();
  UiRect claim = Find("ClaimBtn").GetComponent<RectTransform>()->CanvasRect();
  // With two opposite corners inside the panel, the whole upright rectangle is inside.
  EXPECT_TRUE(panel.Contains({claim.x, claim.y}) && panel.Contains({claim.x + claim.width, claim.y + claim.height}));
  EXPECT_TRUE(UiRect({0, 0, 1280, 720}).Contains(panel.center()));
}

// A fresh process (each test, each simulated relaunch) must not find a page, reader or sound
// manager of the last run behind the published instances.
TEST(StartupClassState, ResetForgetsTheLongLivedInstances) {
  // Plain local objects stand in for the scene's own and are published by hand. The reset must
  // clear the pointers, since the objects end with this test.
  WelcomeGiftPage page;
  XMLReader reader;
  AudioManager audio;
  WelcomeGiftPage::instance = &page;
  XMLReader::instance = &reader;
  AudioManager::instance = &audio;
  ResetGameClassState();
  EXPECT_EQ(WelcomeGiftPage::instance, nullptr);
  EXPECT_EQ(XMLReader::instance, nullptr);
  EXPECT_EQ(AudioManager::instance, nullptr);
}

struct CategoryCase {
  int category;
  std::string base;
  std::string expectedUrl;
};

class CategoryDocumentTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryDocumentTest, CategorySelectsTheMenuAdDocument) {
  ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  engine.BeginConstruction();
  AdManager& ads = engine.CreateObject("Services").AddComponent<AdManager>();
  // Both inputs are set before EndConstruction, because MenuAdUrl is worked out from them by the
  // time it returns. The cast lets a row pass a number outside the known categories.
  ads.Game_Category = static_cast<AdManager::GameCategory>(GetParam().category);
  ads.DocumentServerUrl = GetParam().base;
  engine.EndConstruction();
  EXPECT_EQ(ads.MenuAdUrl, GetParam().expectedUrl);
  EXPECT_FLOAT_EQ(ads.LastAdShownTime, -90.0f);
}

// A base address with or without a final slash gives the same single slash in the result. 8 and -1
// lie outside the range 0 to 7 and give an empty address.
INSTANTIATE_TEST_SUITE_P(
    Categories, CategoryDocumentTest,
    ::testing::Values(CategoryCase{7, "https://cfg.example",
                                   "https://cfg.example/quellarid/categoryxmls/Innovative.xml"},
                      CategoryCase{0, "https://cfg.example/", "https://cfg.example/quellarid/categoryxmls/Driving.xml"},
                      CategoryCase{6, "https://cfg.example", "https://cfg.example/quellarid/categoryxmls/Match3.xml"},
                      CategoryCase{8, "https://cfg.example", ""}, CategoryCase{-1, "https://cfg.example", ""}));

}  // namespace
}  // namespace tf
