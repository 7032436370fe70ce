// The XP screen: a fresh install's set-up and the derived table values, the figures it shows,
// the prestige button, pop-up and cap, the bar refresh, and the floating XP texts.
#include <gtest/gtest.h>

#include "game/progression/ProgressionFixture.h"
#include "game/progression/mrk_MeritBoardOptions.h"
#include "game/progression/mrk_ShowXp.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "game/progression/mrk_XPFeedText.h"
#include "platform/camera.h"
#include "platform/tags.h"
#include "platform/ui.h"

namespace tf {
namespace {

using XpScreenTest = testing::ProgressionFixture;

// The expected figures fit a table whose lines are 0, 100, 250 and 500. The top rank is 3, the
// number of lines is 4, their sum is 850 and the last line is 500. A player who has saved nothing
// starts at rank 1 with 0 XP.
TEST_F(XpScreenTest, FirstScreenOfAFreshInstallSetsUpTheStateAndTheDerivedValues) {
  Screen();
  // The key is matched letter for letter, so its spelling here has to stay the one the screen
  // stores.
  EXPECT_EQ(Int("XPIntialized"), 1);
  EXPECT_EQ(Int("Rank"), 1);
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_EQ(Str("RankTitle"), "Rookie");
  EXPECT_EQ(Str("NextRankTitle"), "Gunner");
  EXPECT_EQ(Str("RankIconPath"), "Ranks");
  EXPECT_EQ(Int("MaxLevel"), 3);
  EXPECT_EQ(Int("MaxTotalLevel"), 4);
  EXPECT_EQ(Int("MaxTotalXP"), 850);
  EXPECT_EQ(Int("MaxXpLevel"), 500);
  EXPECT_EQ(Label("CurXPText"), "0 XP");
  EXPECT_EQ(Label("CurRankText"), "Rookie");
  EXPECT_EQ(Label("CurLvlText"), "1");
  EXPECT_FALSE(Active("PrestigeBtn"));
}

// With 40 XP saved at rank 2, whose target is 250, the label reads 250 with the option off and 250
// - 40 = 210 with it on.
TEST_F(XpScreenTest, RequiredXpShowsTheRestOnlyWithItsOption) {
  struct Case {
    bool option;
    const char* shown;
  };
  for (Case c : {Case{false, "250 XP"}, Case{true, "210 XP"}}) {
    SCOPED_TRACE(c.option);
    // Both cases run in one engine, so class state and saved progress are put back before each
    // page is built.
    ResetGameClassState();
    Saved(2, 40);
    engine().BeginConstruction();
    Object& page = engine().CreateObject("Page");
    mrk_XPDisplayManager& display = BuildXpScreen({&page.transform(), {0, 0}, &page.transform(), false});
    // The option is set while construction is still open, so the screen already has it when its
    // first frames run. That is why the page is built here by hand instead of through Screen().
    display.GetComponent<mrk_MeritBoardOptions>()->useRequiredXP = c.option;
    engine().EndConstruction();
    engine().Step(2);
    EXPECT_EQ(display.reqXPText->text, c.shown);
    // The option changes the label only. The bar keeps running from the XP won, 40, to the full
    // target of 250 in both cases.
    EXPECT_FLOAT_EQ(display.xpProgressBar->value(), 40);
    EXPECT_FLOAT_EQ(display.xpProgressBar->maxValue, 250);
    // The page is destroyed and a frame run before the next case, so that two XP screens never
    // stand side by side.
    Destroy(page);
    engine().Step(1);
  }
}

// Rank 3 with 500 XP is the top of the ladder with its target reached, which is the state that
// offers prestige. The reward key saved as 1 has to come back as 0, so that the reward can be
// earned again.
TEST_F(XpScreenTest, PrestigeAtTheTopRankStartsAgainWithPrestigeBadgesAndReopensRewards) {
  Saved(3, 500);
  Rewards({{"Ribbon", 2, 50}});
  PlayerPrefs::SetInt("Ribbon", 1);
  mrk_XPDisplayManager& display = Screen();
  display.prestigeSounds = {std::make_shared<AudioClip>(), std::make_shared<AudioClip>()};
  // The button is looked for only after a frame has run with the saved top rank in place.
  engine().Step(1);
  ASSERT_TRUE(Active("PrestigeBtn"));

  display.OpenPrestigePopup();
  EXPECT_TRUE(Active("PrestigePopup"));
  EXPECT_TRUE(display.filters->profile->depthOfField.enabled);
  EXPECT_EQ(display.audioSource->oneShotCount(), 1);

  // Entering prestige plays a second sound, so the count goes from 1 to 2. It puts rank and XP
  // back to their starting values and closes the pop-up.
  display.EnterPrestigeMode();
  EXPECT_EQ(display.audioSource->oneShotCount(), 2);
  EXPECT_EQ(Int("Rank"), 1);
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_EQ(Int("CareerXP"), 0);
  EXPECT_EQ(Int("CurPrestigeLvl"), 1);
  EXPECT_EQ(Int("InPrestigeMode"), 1);
  EXPECT_EQ(Int("CanPrestige"), 0);
  // The next badge is one past the current prestige level: level 1 is reached, so 2 comes next.
  EXPECT_EQ(Int("NextPrestigeBadge"), 2);
  EXPECT_EQ(Str("RankIconPath"), "Ranks/Prestiges");
  EXPECT_EQ(Str("RankTitle"), "Rookie");
  EXPECT_EQ(Int("Ribbon"), 0);
  EXPECT_FALSE(Active("PrestigeBtn"));
  EXPECT_FALSE(Active("PrestigePopup"));
  // One more frame shows that the screen's own refresh does not bring the button back, now that
  // the rank is 1 and the XP 0.
  engine().Step(1);
  EXPECT_FALSE(Active("PrestigeBtn"));
}

// The saved state meets the rank and XP conditions and even has CanPrestige at 1. Only the
// prestige level of 10 stands against the offer, and the stale flag has to be cleared to 0.
TEST_F(XpScreenTest, AtThePrestigeCapNeitherTheButtonNorTheNextBadgeShows) {
  Saved(3, 500);
  PlayerPrefs::SetInt("InPrestigeMode", 1);
  PlayerPrefs::SetInt("CurPrestigeLvl", 10);
  PlayerPrefs::SetInt("CanPrestige", 1);
  PlayerPrefs::SetString("RankIconPath", "Ranks/Prestiges");
  Screen();
  engine().Step(2);
  EXPECT_FALSE(Active("PrestigeBtn"));
  EXPECT_FALSE(Active("NextRankBadgeObj"));
  EXPECT_EQ(Int("CanPrestige"), 0);
}

// Rank 2 is below the top rank, so both entry points must do nothing even when they are called
// directly, without the button.
TEST_F(XpScreenTest, PressingPrestigeWhenItIsNotOfferedChangesNothing) {
  Saved(2, 40);
  mrk_XPDisplayManager& display = Screen();
  display.OpenPrestigePopup();
  display.EnterPrestigeMode();
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("CurXP"), 40);
  EXPECT_EQ(Int("CurPrestigeLvl"), 0);
  EXPECT_FALSE(Active("PrestigePopup"));
}

TEST_F(XpScreenTest, BarRefreshShowsTheSavedXpFromTheStore) {
  Saved(2, 40);
  mrk_XPDisplayManager& display = Screen();
  PlayerPrefs::SetInt("CurXP", 120);  // won since the screen started
  // Writing to the store does not move the bar by itself; it keeps the 40 it started with until
  // UpdateXp reads the store again.
  EXPECT_FLOAT_EQ(display.xpProgressBar->value(), 40);
  display.UpdateXp();
  // Half a second is allowed for the bar to arrive at the new value.
  Advance(0.5f);
  EXPECT_FLOAT_EQ(display.xpProgressBar->value(), 120);
}

// The feed's canvas and a hit tank 20 ahead of the origin, with the feed ready; the caller has
// begun construction and made its cameras.
Transform& HitTankBeforeTheFeed(Engine& engine) {
  CreateCanvas(mrk_XPFeedManager::kCanvasName);
  Object& enemy = engine.CreateObject("AiCar");
  enemy.transform().SetPosition({0, 0, 20});
  engine.EndConstruction();
  // The feed is initialised last, when its canvas, the tank and the caller's cameras are all in
  // place.
  mrk_XPFeedManager::Initialize(engine);
  return enemy.transform();
}

TEST_F(XpScreenTest, FloatingXpTextShowsAPlusAndGoesAfterTwoSeconds) {
  engine().BeginConstruction();
  engine().CreateObject("MainCamera").AddComponent<Camera>();
  Transform& enemy = HitTankBeforeTheFeed(engine());

  mrk_XPFeedManager::CreateXPText("25", enemy);
  engine().Step(1);
  auto* text = engine().FindObjectOfType<mrk_ShowXp>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->xpDisplayScore->text, "+25");
  EXPECT_TRUE(
      text->gameObject().transform().IsChildOf(engine().FindObject(mrk_XPFeedManager::kCanvasName)->transform()));
  // The frame already run and these 1.9 seconds stay just under the two-second life; the 0.2
  // seconds that follow take the text past it.
  Advance(1.9f);
  EXPECT_NE(engine().FindObjectOfType<mrk_ShowXp>(), nullptr);
  Advance(0.2f);
  EXPECT_EQ(engine().FindObjectOfType<mrk_ShowXp>(), nullptr);
}

// Cameras in order of creation, each at x with its tag; the hit tank stands 20 ahead of x = 0, so a
// camera at x = 0 puts the text at the centre of the 1280x720 canvas and any other beside it.
struct CameraView {
  float x;
  bool tagged;
  bool camera = true;  // a tagged object may carry no camera at all
};
struct TextPlaceCase {
  const char* name;
  std::vector<CameraView> views;
};

// Joins the progression fixture with a test parameter, so each camera arrangement runs as a test
// of its own in a fresh engine.
class XpTextPlaceTest : public XpScreenTest, public ::testing::WithParamInterface<TextPlaceCase> {};

TEST_P(XpTextPlaceTest, FloatingXpTextStandsWhereTheMainCameraSeesTheHitTank) {
  engine().BeginConstruction();
  for (const CameraView& view : GetParam().views) {
    Object& eye = engine().CreateObject("View");
    eye.transform().SetPosition({view.x, 0, 0});
    if (view.tagged) eye.SetTag(tags::kMainCamera);
    if (view.camera) eye.AddComponent<Camera>();
  }
  Transform& enemy = HitTankBeforeTheFeed(engine());

  // The position is read with no frame in between, so the text has to be placed correctly by the
  // call that creates it.
  mrk_XPFeedManager::CreateXPText("25", enemy);
  auto* feed = engine().FindObjectOfType<mrk_XPFeedText>();
  ASSERT_NE(feed, nullptr);
  // The centre of the canvas is (640, 360). A camera 6 to either side would see the tank off
  // centre, far beyond the tolerance of 0.5.
  Vector2 at = feed->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.x, Canvas::kReferenceWidth / 2, 0.5f);
  EXPECT_NEAR(at.y, Canvas::kReferenceHeight / 2, 0.5f);
}

// In each case the camera at x = 0 is the one that must be chosen. The first tagged camera wins
// over an earlier untagged one and over a later tagged one. Without a tagged camera the first one
// made is used. A tagged object that carries no camera is passed over.
INSTANTIATE_TEST_SUITE_P(
    Cameras, XpTextPlaceTest,
    ::testing::Values(TextPlaceCase{"TaggedNotFirst", {{6, false}, {0, true}, {-6, true}}},
                      TextPlaceCase{"FirstWithoutATaggedOne", {{0, false}, {6, false}}},
                      TextPlaceCase{"FirstTaggedPastATaggedObjectWithout", {{6, false}, {-6, true, false}, {0, true}}}),
    [](const ::testing::TestParamInfo<TextPlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
