// The services object's ad pacing: which pages load and show interstitials and after which delay,
// the minimum interval between interstitials, the turns of the networks, where a rewarded video's
// outcome goes, and the rating or sharing pop-up after chosen levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AdsFixture.h"
#include "platform/device.h"

namespace tf {
namespace {

using Page = AdManager::PageType;

// Adds to the ads fixture known delays, a set-up in which IronSource alone serves interstitials,
// and ways to read or shift the state of the pacing.
class AdManagerTest : public testing::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // Each delay has its own value, so a page that used the delay of another would show at the
    // wrong moment and fail its test.
    ads().LsAdDelay = 0.5f;
    ads().LcAdDelay = 1.5f;
    ads().LfAdDelay = 2.5f;
    ads().PreLfAdDelay = 3.5f;
    ads().PopUpDelayTime = 1.0f;
  }
  // Every interstitial attempt lands on IronSource, which always has one ready.
  void OnlyIronSourceInterstitials() {
    // In the rotation lists 1 is IronSource, 2 is AdMob, 3 is Vela and 0 is an empty slot. The
    // turn has to be placed again after the list is replaced, since it is a position in that list.
    ads().RotationAdsList = {1};
    ads().SetInitialAdIndex();
    networks().IronSource().interstitialReady = true;
  }
  int Shown() { return networks().IronSource().interstitialShows; }
  // The interval counts as over, so the next attempt may show.
  void IntervalOver() { ads().LastAdShownTime = Time::time() - static_cast<float>(ads().AdDelay) - 1; }
  int32_t InterstitialTurn() const {
    const AdManager& a = *AdManager::instance;
    // The position is read with a range check, so a turn outside the list throws instead of
    // reading past its end.
    return a.RotationAdsList.at(static_cast<size_t>(a.AdIndexAtRAdsList));
  }
  int32_t VideoTurn() const {
    const AdManager& a = *AdManager::instance;
    return a.RotationVideoAdsList.at(static_cast<size_t>(a.AdIndexAtVideoRAdsList));
  }
};

// The slot is the page's position in AdInPages, and the delay is the one set for that page in
// SetUp.
struct PageAd {
  const char* name;
  Page page;
  size_t slot;
  float delay;
};

// Each page runs twice, switched off and then on, with the interval over both times. The page
// switch alone decides between the two results.
TEST_F(AdManagerTest, ASwitchedOnPageShowsItsInterstitialAfterItsOwnDelayAndAnOffPageNever) {
  const PageAd cases[] = {
      {"level selection", Page::LvlSelection, 1, 0.5f},
      {"garage", Page::Upgrade, 2, 0.5f},
      {"level complete", Page::LC, 3, 1.5f},
      {"pre level fail", Page::PreLF, 4, 3.5f},
      {"level failed", Page::LF, 5, 2.5f},
  };
  OnlyIronSourceInterstitials();
  for (const PageAd& c : cases) {
    SCOPED_TRACE(c.name);
    ads().AdInPages = {1, 0, 0, 0, 0, 0};
    IntervalOver();
    int before = Shown();
    ads().RunActions(c.page, 3, 0);
    // Five seconds are longer than the longest delay of 3.5, so a show that was scheduled by
    // mistake would have happened by now.
    Advance(5);
    EXPECT_EQ(Shown(), before) << "shown while its page is switched off";

    // A switched-on slot holds its position plus one: slot 3, level complete, holds 4. All the
    // other page slots stay at 0, so a page that read the wrong slot would show nothing.
    ads().AdInPages[c.slot] = static_cast<int32_t>(c.slot) + 1;
    IntervalOver();
    ads().RunActions(c.page, 3, 0);
    // The clock stops 0.05 seconds before the delay is up and then goes 0.05 seconds past it,
    // which pins the show to that narrow window.
    Advance(c.delay - 0.05f);
    EXPECT_EQ(Shown(), before);
    Advance(0.1f);
    EXPECT_EQ(Shown(), before + 1);
  }
}

TEST_F(AdManagerTest, MenuAndLevelStartLoadAheadButShowNothing) {
  ads().RotationAdsList = {1};
  ads().SetInitialAdIndex();
  // AdMob stands in this list twice, to check that walking through the entries asks it for only
  // one video.
  ads().RotationVideoAdsList = {2, 1, 2, 3};
  ads().AdInPages = {1, 2, 3, 4, 5, 6};
  ads().RunActions(Page::Menu, 1, 0);
  EXPECT_EQ(networks().IronSource().interstitialLoads, 1);
  // One AdMob video request per entry, the repeat ignored while the first is pending.
  EXPECT_EQ(networks().Admob().video.loadUnits, (std::vector<std::string>{"admob-video-unit"}));
  // The 3 in the video list switches Vela on for rewarded videos. The two lists are read
  // separately, so it does not switch on Vela's interstitials.
  EXPECT_TRUE(adapter().IsEnableVelaReward);
  EXPECT_FALSE(adapter().IsEnableVelaInterstital);  // no 3 in the interstitial list

  networks().IronSource().interstitialReady = true;
  ads().RunActions(Page::InGame, 1, 0);
  // A minute is far longer than any of the page delays, and the network has an ad ready, so
  // nothing shown means nothing was scheduled.
  Advance(60);
  EXPECT_EQ(Shown(), 0);

  // With the level-selection and garage slots off, the menu prepares no interstitial.
  ads().AdInPages = {1, 0, 0, 4, 0, 6};
  // The loads made so far are noted first, because the earlier menu visit has already counted one.
  int loads = networks().IronSource().interstitialLoads;
  ads().RunActions(Page::Menu, 1, 0);
  EXPECT_EQ(networks().IronSource().interstitialLoads, loads);
}

TEST_F(AdManagerTest, TheFirstInterstitialIsNotHeldBackButTheNextWaitsForTheInterval) {
  OnlyIronSourceInterstitials();
  // The last show starts out one whole interval of 90 seconds before time 0, so the interval is
  // already over when the game starts.
  EXPECT_FLOAT_EQ(ads().LastAdShownTime, -90.0f);
  ads().RunActions(Page::LC, 2, 0);
  Advance(1.55f);
  ASSERT_EQ(Shown(), 1);
  // The time is kept so that it can be compared after the refused attempt, and used below to work
  // out when the interval ends.
  float firstAttempt = ads().LastAdShownTime;

  // A second result page within the interval: its attempt is refused.
  ads().RunActions(Page::LF, 2, 0);
  Advance(2.55f);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(LogCount("------- Wait for addelay or Ads Not Activated"), 1);
  // A refused attempt must not restart the interval; otherwise a player who reaches result pages
  // quickly would push the next ad away again and again.
  EXPECT_FLOAT_EQ(ads().LastAdShownTime, firstAttempt);

  // This takes the clock to 87.5 seconds after the first attempt. The page's own delay of 2.5
  // seconds then puts the second attempt right at the end of the 90-second interval.
  Advance(90 - (Time::time() - firstAttempt) - 2.5f);
  ads().RunActions(Page::LF, 2, 0);
  Advance(2.55f);
  EXPECT_EQ(Shown(), 2);
}

// Delays and interval both run on game time, which stands still while the time scale is 0. Frames
// are counted here because no game time passes during the pause.
TEST_F(AdManagerTest, WhilePausedTheScheduledShowAndTheIntervalStandStill) {
  OnlyIronSourceInterstitials();
  ads().RunActions(Page::LC, 2, 0);
  Advance(1.0f);
  Time::SetTimeScale(0);
  Frames(600);
  EXPECT_EQ(Shown(), 0);
  Time::SetTimeScale(1);
  // One of the 1.5 seconds had passed before the pause, so 0.55 more reaches the show, just as if
  // there had been no pause.
  Advance(0.55f);
  EXPECT_EQ(Shown(), 1);

  // Paused right after the show, the interval does not run out however long the pause lasts.
  ads().RunActions(Page::LF, 2, 0);
  Time::SetTimeScale(0);
  // These 7200 frames are two minutes at 60 a second, longer than the 90-second interval. If the
  // interval ran on real time, the attempt below would show a second ad.
  Frames(60 * 120);
  Time::SetTimeScale(1);
  Advance(2.55f);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(LogCount("------- Wait for addelay or Ads Not Activated"), 1);
}

// A load is scheduled for half of the time left. At 10 seconds 80 are left, giving 10 + 40 = 50;
// at 20 seconds 70 are left, giving 20 + 35 = 55. The later schedule must replace the earlier one.
TEST_F(AdManagerTest, ARequestDuringTheIntervalLoadsHalfWayAndALaterRequestReplacesIt) {
  ads().RotationAdsList = {2, 2};  // AdMob at every turn
  ads().SetInitialAdIndex();
  ads().AdInPages = {1, 0, 0, 4, 0, 6};
  // ShowAd is called directly only to start the interval, and the times below are counted from
  // this attempt.
  ads().ShowAd();
  float shownAt = ads().LastAdShownTime;
  const auto& created = networks().Admob().interstitials;

  Advance(10);
  ads().RunActions(Page::InGame, 4, 0);  // 80 s left: the load is due 40 s on
  Advance(10);
  ads().RunActions(Page::InGame, 4, 0);  // 70 s left: the load moves to 35 s on
  // Each wait is worked out from the time of the attempt, so small frame overruns in earlier waits
  // do not add up. The clock stops at 50.1, then 54.9, then 55.1.
  Advance(shownAt + 50.1f - Time::time());
  EXPECT_TRUE(created.empty()) << "the first schedule was not replaced";
  Advance(shownAt + 54.9f - Time::time());
  EXPECT_TRUE(created.empty());
  Advance(0.2f);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]->adUnitId, "admob-interstitial-unit");

  // Once the interval is over, a request loads at once.
  adapter().AdmobInterstitial.reset();
  // About 55.1 + 40 = 95.1 seconds have now passed since the attempt, more than the interval of
  // 90. The interstitial loaded before was dropped, since a request made while one is held could
  // be ignored.
  Advance(40);
  ads().RunActions(Page::InGame, 4, 0);
  EXPECT_EQ(created.size(), 2u);
}

// Without a network no page makes a request. The attempt on a result page still counts, so the
// interval restarts and the turn moves on even though no ad could show.
TEST_F(AdManagerTest, OfflineNothingIsLoadedButTheAttemptStillRestartsTheInterval) {
  Device::SetNetworkReachable(false);
  ads().AdInPages = {1, 2, 3, 4, 5, 6};
  ads().RunActions(Page::InGame, 1, 0);
  // The wait is longer than a whole interval, so a load that had only been put off would have come
  // by now.
  Advance(100);
  EXPECT_EQ(networks().IronSource().interstitialLoads, 0);
  EXPECT_TRUE(networks().Admob().interstitials.empty());
  float announcedAt = Time::time();
  ads().RunActions(Page::LF, 1, 0);
  Advance(2.55f);
  // The time recorded is that of the attempt, 2.5 seconds after the page was announced, not that
  // of the announcement.
  EXPECT_NEAR(ads().LastAdShownTime, announcedAt + 2.5f, 0.02f);
  EXPECT_EQ(InterstitialTurn(), 2);
}

// One row: a rotation list, the turns it must produce, and the requests those turns must cause.
struct Rotation {
  const char* name;
  std::vector<int32_t> list;
  std::vector<int32_t> turns;  // the network of each of four attempts
  int ironSourceLoads;         // of the four pre-loads, one before each attempt
  bool admobRequested;
};

// After each attempt the turn moves to the next filled slot and wraps at the end, so 1, 0, 3 gives
// 1, 3, 1, 3. If all slots are empty the turn stays on a 0, and each attempt reports that no ads
// are active.
TEST_F(AdManagerTest, InterstitialTurnsFollowTheRotationListAndSkipEmptySlots) {
  const Rotation cases[] = {
      {"1_2_3", {1, 2, 3}, {1, 2, 3, 1}, 2, true},
      {"1_0_3", {1, 0, 3}, {1, 3, 1, 3}, 2, false},
      {"2_0_3: AdMob's turn but never pre-loaded", {2, 0, 3}, {2, 3, 2, 3}, 0, false},
      {"0_0_0", {0, 0, 0}, {0, 0, 0, 0}, 0, false},
  };
  for (const Rotation& c : cases) {
    SCOPED_TRACE(c.name);
    networks().IronSource().interstitialLoads = 0;
    networks().Admob().interstitials.clear();
    adapter().AdmobInterstitial.reset();
    Log::Clear();
    ads().RotationAdsList = c.list;
    ads().SetInitialAdIndex();
    std::vector<int32_t> turns;
    for (int attempt = 0; attempt < 4; ++attempt) {
      // The turn is read before the attempt, because ShowAd moves it on.
      turns.push_back(ads().RotationAdsList.at(static_cast<size_t>(ads().AdIndexAtRAdsList)));
      ads().RequestAdWithDelay();
      // The attempt before has restarted the interval, so without this the second and later
      // attempts would be refused and the turn would stand still.
      IntervalOver();
      ads().ShowAd();
      // Shown or not, the interval restarts at every attempt.
      EXPECT_NEAR(ads().LastAdShownTime, Time::time(), 1e-3);
      // An AdMob interstitial still held would be carried into the next round, so it is dropped
      // after each attempt.
      adapter().AdmobInterstitial.reset();
    }
    EXPECT_EQ(turns, c.turns);
    EXPECT_EQ(networks().IronSource().interstitialLoads, c.ironSourceLoads);
    EXPECT_EQ(!networks().Admob().interstitials.empty(), c.admobRequested);
    // Only the list of nothing but zeros has empty turns, which makes four log lines for its four
    // attempts.
    int emptyTurns = static_cast<int>(std::count(c.turns.begin(), c.turns.end(), 0));
    EXPECT_EQ(LogCount("----------- Ads Not Activated"), emptyTurns);
  }
}

// The turn is at position 2 when the list shrinks to one entry. That position no longer exists, so
// request and show must treat it as an empty slot and not read it, and the attempt brings the turn
// back to 0, where the list has an entry.
TEST_F(AdManagerTest, AShortenedListWithoutNewTurnsCountsAsAnEmptySlot) {
  ads().RotationAdsList = {1, 2, 3};
  ads().SetInitialAdIndex();
  ads().setNextInterstitialAdIndex();
  ads().setNextInterstitialAdIndex();  // turn at position 2
  ads().RotationAdsList = {1};         // replaced without the turns being placed again
  ads().RequestAdWithDelay();
  ads().ShowAd();
  EXPECT_EQ(LogCount("----------- Ads Not Activated"), 1);
  EXPECT_EQ(ads().AdIndexAtRAdsList, 0);
}

// ----- rewarded videos -------------------------------------------------------------------------

TEST_F(AdManagerTest, ACallbackVideoOutcomeGoesToItsCallbackOnceAndPaysNoCoins) {
  // Every event of the video is posted to the queue first, and nothing may reach the callback
  // before Deliver runs them. Opened, rewarded and closed together give a single outcome of true.
  networks().IronSource().videoAvailable = true;
  std::vector<bool> outcomes;
  ads().ShowRewardVideoWithCallback([&](bool rewarded) { outcomes.push_back(rewarded); });
  EXPECT_EQ(networks().IronSource().videoShows, 1);
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdOpenedEvent(); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdRewardedEvent("DefaultRewardedVideo"); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  EXPECT_TRUE(outcomes.empty()) << "an event ran before the frame's hand-back point";
  Deliver();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The callback is let go once it has been told, so it cannot receive the outcome of a later
  // video.
  EXPECT_FALSE(ads().RewardSuccessEvent);

  // The next outcome, from a coin video, goes to the coin rewards.
  ads().VideoRewardType = AdManager::RewardType::Coins;
  ads().VideoRewardCoins = 30;
  // With no callback in place, the outcome is paid out by reward type: 30 coins are added and the
  // callback's record stays at one entry.
  ads().VideoWatchedSuccessfully(true);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(Coins(), 30);
}

// Both videos are worth 50 coins and differ only in the reward event. Without it the close pays
// nothing, so the balance is 0 after the first and 50 after the second.
TEST_F(AdManagerTest, ACoinVideoPaysOnlyWhenWatchedToItsReward) {
  networks().IronSource().videoAvailable = true;
  ads().RotationVideoAdsList = {1};
  ads().SetInitialAdIndex();
  ads().ShowRewardVideo(50, AdManager::RewardType::Coins);
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdOpenedEvent(); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  Deliver();
  EXPECT_EQ(Coins(), 0);

  ads().ShowRewardVideo(50, AdManager::RewardType::Coins);
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdOpenedEvent(); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdRewardedEvent("DefaultRewardedVideo"); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  Deliver();
  EXPECT_EQ(Coins(), 50);
}

// Three attempts go through positions 1, 2 and 3, and the turn then wraps to 1. It moves on even
// when the network has nothing, so an empty network does not hold up the others.
TEST_F(AdManagerTest, TheVideoTurnMovesOnAtEveryAttemptShownOrNot) {
  ads().RotationVideoAdsList = {1, 2, 3};
  ads().SetInitialAdIndex();
  std::vector<int32_t> turns;
  for (int attempt = 0; attempt < 3; ++attempt) {
    turns.push_back(VideoTurn());
    ads().ShowRewardVideoWithCallback([](bool) {});
  }
  EXPECT_EQ(turns, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(VideoTurn(), 1);
  // IronSource's and AdMob's turns found nothing; Vela's placement is shown without asking.
  EXPECT_EQ(LogCount("\"Video not ready to display\""), 1);
  // The opening quote is part of both searches. It keeps the shorter message from also matching
  // this longer one, so each of the two is counted on its own.
  EXPECT_EQ(LogCount("\"--------- Video not ready to display\""), 1);
  EXPECT_EQ(networks().Vela().placements, std::vector<std::string>{"rewardedVideo"});
}

// The first video never starts, so no outcome arrives to use up its callback. Asking for a coin
// video has to drop it, or the old callback would take that outcome and the 40 coins would not be
// paid.
TEST_F(AdManagerTest, ACallbackLeftByAVideoThatNeverStartedDoesNotTakeACoinVideosOutcome) {
  ads().RotationVideoAdsList = {1};
  ads().SetInitialAdIndex();
  bool continued = false;
  ads().ShowRewardVideoWithCallback([&](bool) { continued = true; });  // nothing to show
  networks().IronSource().videoAvailable = true;
  ads().ShowRewardVideo(40, AdManager::RewardType::Coins);
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdRewardedEvent("DefaultRewardedVideo"); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  Deliver();
  EXPECT_FALSE(continued);
  EXPECT_EQ(Coins(), 40);
}

// The first callback installs the next one while it is still running. The services object
// therefore has to empty its handler before the call and not after it, or it would wipe the new
// receiver and the second outcome would not be heard.
TEST_F(AdManagerTest, ACallbackThatAsksForTheNextVideoKeepsItsNewReceiver) {
  std::vector<int> heard;
  ads().RewardSuccessEvent = [&](bool) {
    heard.push_back(1);
    ads().ShowRewardVideoWithCallback([&](bool) { heard.push_back(2); });
  };
  ads().VideoWatchedSuccessfully(true);
  ads().VideoWatchedSuccessfully(true);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

// ----- level complete: pop-ups and reports -----------------------------------------------------

struct PopUpCase {
  // One row: the level completed, what is stored about rating and sharing, whether the device is
  // online, and which pop-up must be offered. At most one of the two is expected.
  const char* name;
  int32_t level;
  const char* isRated;  // null: absent
  const char* isShared;
  bool online;
  bool rate;
  bool share;
};

// Rating goes before sharing. Level 5 is in both lists, so it offers rating until the game is
// rated and sharing after that. A level whose pop-up has already been answered, or a device that
// is offline, gets neither.
TEST_F(AdManagerTest, ACompletedLevelOffersRatingFirstThenSharingOnTheirLevels) {
  const PopUpCase cases[] = {
      {"rating level, not rated", 3, nullptr, nullptr, true, true, false},
      {"level in both lists, not rated", 5, "false", "false", true, true, false},
      {"level in both lists, rated", 5, "true", "false", true, false, true},
      {"sharing level, shared", 7, "true", "true", true, false, false},
      {"sharing level, not shared", 7, nullptr, nullptr, true, false, true},
      {"level in neither list", 4, nullptr, nullptr, true, false, false},
      {"offline", 5, nullptr, nullptr, false, false, false},
  };
  ads().RatingPopInLevels = {3, 5};
  ads().SharingPopInLevels = {5, 7};
  for (const PopUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys are removed first, so that a null in the row really means the key is absent and
    // not left over from the case before.
    PlayerPrefs::DeleteKey("IsRated");
    PlayerPrefs::DeleteKey("IsFBShared");
    if (c.isRated) PlayerPrefs::SetString("IsRated", c.isRated);
    if (c.isShared) PlayerPrefs::SetString("IsFBShared", c.isShared);
    Device::SetNetworkReachable(c.online);
    EXPECT_EQ(ads().CheckAndDisplayPopUp(c.level), c.rate || c.share);
    // The pop-up is only scheduled at this point. Looking at the pending call tells which of the
    // two was chosen, before either has opened.
    EXPECT_EQ(ads().IsInvoking(&AdManager::ShowRatePopUp), c.rate);
    EXPECT_EQ(ads().IsInvoking(&AdManager::ShowSharePopUp), c.share);
    // The pop-up delay is 1 second, so the pending call has run by now and cannot be mistaken for
    // one of the next case.
    Advance(1.05f);
    EXPECT_FALSE(ads().IsInvoking(&AdManager::ShowRatePopUp));
    EXPECT_FALSE(ads().IsInvoking(&AdManager::ShowSharePopUp));
  }
}

// The pop-up does not take the place of the interstitial: after one completed level both are
// pending at the same time. The achievement check runs even for a score of 0, but a score of 0 is
// not submitted.
TEST_F(AdManagerTest, LevelCompleteSchedulesItsInterstitialBesideThePopUpAndReportsOnlyAScore) {
  OnlyIronSourceInterstitials();
  ads().RatingPopInLevels = {4};
  ads().RunActions(Page::LC, 4, 0);
  EXPECT_TRUE(ads().IsInvoking(&AdManager::ShowRatePopUp));
  EXPECT_TRUE(ads().IsInvoking(&AdManager::ShowAd));
  EXPECT_EQ(LogCount("Check_UnlockAchievement(4)"), 1);
  EXPECT_EQ(LogCount("SubmitScoreToLB"), 0);
  // The same level with a score above 0 is submitted once, with the figure that was passed in.
  ads().RunActions(Page::LC, 4, 1250);
  EXPECT_EQ(LogCount("SubmitScoreToLB(1250)"), 1);
}

}  // namespace
}  // namespace tf
