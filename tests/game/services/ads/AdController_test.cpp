// The ad adapter: how it starts the networks, falls back to the other networks when the chosen one
// has nothing ready, guards against a second video, and turns the networks' events (delivered
// through their queue at the frame's input step) into video outcomes.
#include <gtest/gtest.h>

#include <vector>

#include "AdsFixture.h"

namespace tf {
namespace {

// Adds to the ads fixture a record of video outcomes and short ways to get an AdMob ad loaded.
class AdControllerTest : public testing::AdsFixture {
 protected:
  // Every video outcome that reaches the services object from now on.
  void ListenForOutcomes() {
    // The services object lets go of its handler when it hands over an outcome, so the handler
    // installs itself again each time. Without that only the first outcome of a test would be
    // recorded.
    ads().RewardSuccessEvent = [this](bool rewarded) {
      outcomes_.push_back(rewarded);
      ListenForOutcomes();
    };
  }
  // A request alone loads nothing here: the simulated network has to report the load, and Deliver
  // has to carry that report through the queue to the adapter.
  void LoadAdmobInterstitial() {
    adapter().RequestAdmobInterstitial();
    networks().AdmobInterstitialLoads();
    Deliver();
  }
  void LoadAdmobVideo() {
    adapter().RequestAdmobRewardBasedVideo();
    networks().AdmobVideoLoads();
    Deliver();
  }

  std::vector<bool> outcomes_;
};

// IronSource is started twice with a separate ad unit each time, rewarded video before
// interstitial, and the order of the two calls is part of the check.
TEST_F(AdControllerTest, StartInitialisesTheThreeNetworksWithTheirIds) {
  EXPECT_EQ(AdController::instance, &adapter());
  EXPECT_EQ(networks().Admob().initializedWith, std::vector<std::string>{"admob-interstitial-unit"});
  EXPECT_EQ(networks().Vela().initializedWith, std::vector<std::string>{"vela-game"});
  const auto& inits = networks().IronSource().inits;
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[0].first, "0123abcd");
  EXPECT_EQ(inits[0].second, std::vector<IronSourceAdUnit>{IronSourceAdUnit::REWARDED_VIDEO});
  EXPECT_EQ(inits[1].second, std::vector<IronSourceAdUnit>{IronSourceAdUnit::INTERSTITIAL});
  EXPECT_TRUE(networks().IronSource().tracksNetwork);
  EXPECT_FALSE(Log::Contains("0123abcd"));  // the app key stays out of the log
}

// One row of the fallback table: the entry point called, what each network has to offer, and the
// one network that may show.
struct Fallback {
  const char* name;
  void (AdController::*entry)();
  bool ironSourceReady, admobLoaded, velaEnabled;
  // which network showed: 'i' IronSource, 'a' AdMob, 'v' Vela, '-' none
  char shown;
};

// The IronSource entry tries IronSource, AdMob, then Vela; the AdMob entry tries AdMob,
// IronSource, then Vela. A network further down may show only when those before it have nothing.
TEST_F(AdControllerTest, EachInterstitialEntryTriesItsNetworkThenTheOthers) {
  const Fallback cases[] = {
      {"IronSource first, ready", &AdController::ShowIronSourceInterstitial, true, true, true, 'i'},
      {"IronSource first, AdMob loaded", &AdController::ShowIronSourceInterstitial, false, true, true, 'a'},
      {"IronSource first, only Vela", &AdController::ShowIronSourceInterstitial, false, false, true, 'v'},
      {"IronSource first, nothing", &AdController::ShowIronSourceInterstitial, false, false, false, '-'},
      {"AdMob first, loaded", &AdController::ShowAdmobInterstitial, true, true, true, 'a'},
      {"AdMob first, IronSource ready", &AdController::ShowAdmobInterstitial, true, false, true, 'i'},
      {"AdMob first, only Vela", &AdController::ShowAdmobInterstitial, false, false, true, 'v'},
      {"AdMob first, nothing", &AdController::ShowAdmobInterstitial, false, false, false, '-'},
  };
  // Vela is ready in every case, so its enable flag alone decides whether it can take the last
  // place in the chain.
  networks().Vela().ready = true;
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // Dropping the interstitial of the case before makes the next request create a new one, and
    // leaves nothing loaded where the case wants AdMob empty.
    adapter().AdmobInterstitial.reset();
    if (c.admobLoaded) LoadAdmobInterstitial();
    networks().IronSource().interstitialReady = c.ironSourceReady;
    networks().IronSource().interstitialShows = 0;
    networks().Vela().placements.clear();
    adapter().IsEnableVelaInterstital = c.velaEnabled;
    // A case in which Vela showed leaves this flag set, as no result is delivered here. Vela would
    // then refuse to show in the cases that follow.
    adapter().IsVelaAdRequested = false;

    (adapter().*c.entry)();
    auto latest = networks().LatestInterstitial();
    // The latest interstitial belongs to this case only if one was loaded for it; otherwise there
    // may be none, or one left from an earlier case.
    int admobShows = c.admobLoaded ? latest->shows : 0;
    EXPECT_EQ(networks().IronSource().interstitialShows, c.shown == 'i' ? 1 : 0);
    EXPECT_EQ(admobShows, c.shown == 'a' ? 1 : 0);
    EXPECT_EQ(networks().Vela().placements.size(), c.shown == 'v' ? 1u : 0u);
    bool ironSourceFirst = c.entry == &AdController::ShowIronSourceInterstitial;
    // Only the IronSource entry writes this line when the whole chain comes up empty. The AdMob
    // entry ends without it.
    EXPECT_EQ(Log::Contains("------- Interstital ads not ready to display"), ironSourceFirst && c.shown == '-');
  }
}

// An interstitial can be shown once. After the close the adapter must hold none, so that the next
// AdMob attempt moves on to IronSource and does not try the used one.
TEST_F(AdControllerTest, AClosedOrFailedAdmobInterstitialIsDroppedAndTheNextShowFallsThrough) {
  LoadAdmobInterstitial();
  adapter().ShowAdmobInterstitial();
  networks().AdmobInterstitialCloses();
  Deliver();
  EXPECT_EQ(adapter().AdmobInterstitial, nullptr);

  networks().IronSource().interstitialReady = true;
  adapter().ShowAdmobInterstitial();
  EXPECT_EQ(networks().IronSource().interstitialShows, 1);

  // A failed load drops the object too, so the next request starts afresh.
  adapter().RequestAdmobInterstitial();
  adapter().RequestAdmobInterstitial();  // a repeat while one is loading is ignored
  // One interstitial comes from the load at the start and one from the first of the two requests
  // just made; the repeat adds none.
  EXPECT_EQ(networks().Admob().interstitials.size(), 2u);
  networks().AdmobInterstitialFailsToLoad("no fill");
  Deliver();
  EXPECT_EQ(adapter().AdmobInterstitial, nullptr);
  // A request is accepted again because the failure left nothing pending, and a third interstitial
  // is created.
  adapter().RequestAdmobInterstitial();
  EXPECT_EQ(networks().Admob().interstitials.size(), 3u);
}

// The fallback order after a Vela failure is AdMob and then IronSource. Only a failure starts it;
// an ad the player skipped counts as shown.
TEST_F(AdControllerTest, AFailedVelaInterstitialFallsBackToAdmobThenIronSource) {
  networks().Vela().ready = true;
  LoadAdmobInterstitial();
  adapter().ShowVelaAd();
  adapter().ShowVelaAd();  // one Vela interstitial at a time
  ASSERT_EQ(networks().Vela().placements.size(), 1u);
  networks().VelaResult(VelaShowResult::Failed);
  Deliver();
  // The flag must be down after the result, or the later calls to ShowVelaAd would be ignored as
  // repeats.
  EXPECT_FALSE(adapter().IsVelaAdRequested);
  EXPECT_EQ(networks().LatestInterstitial()->shows, 1);

  // With the AdMob interstitial gone, the next failure has to pass over AdMob and reach
  // IronSource.
  adapter().AdmobInterstitial.reset();
  networks().IronSource().interstitialReady = true;
  adapter().ShowVelaAd();
  networks().VelaResult(VelaShowResult::Skipped);
  Deliver();
  EXPECT_EQ(networks().IronSource().interstitialShows, 0);  // a skipped ad has no fallback
  adapter().ShowVelaAd();
  networks().VelaResult(VelaShowResult::Failed);
  Deliver();
  EXPECT_EQ(networks().IronSource().interstitialShows, 1);
}

TEST_F(AdControllerTest, ASecondVideoIsRefusedWhileTheFirstIsOnScreen) {
  ListenForOutcomes();
  // IronSource and AdMob both have a video ready, so the missing second show can only come from
  // the guard, not from an empty network.
  networks().IronSource().videoAvailable = true;
  LoadAdmobVideo();
  adapter().ShowIronSourceRewardVideo();
  adapter().ShowAdmobRewardBasedVideo();
  adapter().ShowVelaRewardedVideoAd();
  EXPECT_EQ(networks().IronSource().videoShows, 1);
  EXPECT_EQ(networks().Admob().video.shows, 0);
  EXPECT_TRUE(networks().Vela().placements.empty());

  // The video opens and closes with no reward event in between, which must be reported as one
  // outcome of false.
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdOpenedEvent(); });
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  Deliver();
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  adapter().ShowAdmobRewardBasedVideo();  // the close ended the guard
  EXPECT_EQ(networks().Admob().video.shows, 1);
}

// The outcome is settled when the video closes, so a reward counts only if it arrives before that.
// The two runs post the same events and differ only in the order of the last two.
TEST_F(AdControllerTest, AnAdmobVideoClosedBeforeItsRewardIsNotRewardedAndTheNextOneLoads) {
  ListenForOutcomes();
  LoadAdmobVideo();
  adapter().ShowAdmobRewardBasedVideo();
  networks().AdmobVideoOpens();
  networks().AdmobVideoCloses();
  networks().AdmobVideoRewards();  // too late to count
  Deliver();
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  // The first unit comes from LoadAdmobVideo and the second from the request made on closing.
  EXPECT_EQ(networks().Admob().video.loadUnits.size(), 2u);  // the close requests the next video

  networks().AdmobVideoLoads();
  Deliver();
  adapter().ShowAdmobRewardBasedVideo();
  networks().AdmobVideoOpens();
  networks().AdmobVideoRewards();
  networks().AdmobVideoCloses();
  Deliver();
  // The first outcome has stayed false and was not reported again: two videos give exactly two
  // entries.
  EXPECT_EQ(outcomes_, (std::vector<bool>{false, true}));
}

TEST_F(AdControllerTest, AnAdmobVideoThatFailsToLoadIsRetriedOnceThenWaitsForTheNextRequest) {
  // This is a reference to the network's own list, so its size follows each request made below.
  auto& loads = networks().Admob().video.loadUnits;
  adapter().RequestAdmobRewardBasedVideo();
  adapter().RequestAdmobRewardBasedVideo();  // ignored while the first is pending
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], "admob-video-unit");
  // The first failure triggers one automatic retry, which takes the count from 1 to 2. The second
  // failure triggers none, so a network without ads is not asked over and over.
  networks().AdmobVideoFailsToLoad("no fill");
  Deliver();
  EXPECT_EQ(loads.size(), 2u);
  networks().AdmobVideoFailsToLoad("no fill");
  Deliver();
  EXPECT_EQ(loads.size(), 2u);
  // The pending flag has to be down after the failed retry, or the next outside request would be
  // ignored and no video could load again.
  EXPECT_FALSE(adapter().IsRequestedAdmobRewardBasedVideo);
  ads().RequestRewardVideo();
  EXPECT_EQ(loads.size(), 3u);
}

// One row: the result Vela reports, what the other networks hold, and what must follow from it.
struct VelaVideo {
  const char* name;
  VelaShowResult result;
  bool ironSourceAvailable, admobLoaded;
  std::vector<bool> outcomes;
  int ironSourceShows, admobShows;
  bool toast;
};

// Finished and Skipped end the matter with an outcome of true or false. Failed reports no outcome
// of its own: IronSource is tried first and then AdMob, and a message is shown if neither has a
// video.
TEST_F(AdControllerTest, AVelaVideoIsShownUnaskedAndAFailureFallsBackWithTheGuardCleared) {
  const VelaVideo cases[] = {
      {"finished", VelaShowResult::Finished, true, true, {true}, 0, 0, false},
      {"skipped", VelaShowResult::Skipped, true, true, {false}, 0, 0, false},
      {"failed, IronSource has one", VelaShowResult::Failed, true, true, {}, 1, 0, false},
      {"failed, AdMob has one", VelaShowResult::Failed, false, true, {}, 0, 1, false},
      {"failed, nothing anywhere", VelaShowResult::Failed, false, false, {}, 0, 0, true},
  };
  networks().Vela().ready = false;  // not asked
  for (const VelaVideo& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes_.clear();
    ListenForOutcomes();
    Log::Clear();
    // The show counts are set back for each case, because the networks live through the whole loop
    // and would otherwise add up.
    networks().IronSource().videoShows = 0;
    networks().Admob().video.shows = 0;
    networks().Admob().video.loaded = c.admobLoaded;
    networks().IronSource().videoAvailable = c.ironSourceAvailable;

    adapter().ShowVelaRewardedVideoAd();
    EXPECT_TRUE(adapter().IsRewardVideoRequested);
    ASSERT_FALSE(networks().Vela().placements.empty());
    EXPECT_EQ(networks().Vela().placements.back(), "rewardedVideo");
    networks().VelaResult(c.result);
    Deliver();
    EXPECT_EQ(outcomes_, c.outcomes);
    // Both flags must be down after every kind of result; one left standing would refuse the
    // videos of the following cases.
    EXPECT_FALSE(adapter().IsRewardVideoRequested);
    EXPECT_FALSE(adapter().IsVelaVideoRequested);
    EXPECT_EQ(networks().IronSource().videoShows, c.ironSourceShows);
    EXPECT_EQ(networks().Admob().video.shows, c.admobShows);
    EXPECT_EQ(Log::Contains("\"Video not ready to display\""), c.toast);
  }
}

// Where Vela is not supported, no result would ever come back to lower the guard. The guard must
// therefore not be raised, which the IronSource video at the end proves.
TEST_F(AdControllerTest, WhereVelaIsMissingItsVideoIsNotStartedSoLaterVideosStillPlay) {
  networks().Vela().supported = false;
  adapter().ShowVelaRewardedVideoAd();
  EXPECT_TRUE(networks().Vela().placements.empty());
  EXPECT_FALSE(adapter().IsRewardVideoRequested);
  networks().IronSource().videoAvailable = true;
  adapter().ShowIronSourceRewardVideo();
  EXPECT_EQ(networks().IronSource().videoShows, 1);
}

// Each network has something under way when the adapter is destroyed, so each of the late events
// would have work to do. They are posted after the step that destroys the adapter and must reach
// neither it nor the outcome handler.
TEST_F(AdControllerTest, EventsQueuedForAnAdapterThatIsGoneAreDropped) {
  ListenForOutcomes();
  networks().IronSource().videoAvailable = true;
  networks().Vela().ready = true;
  adapter().ShowIronSourceRewardVideo();
  LoadAdmobVideo();
  adapter().IsEnableVelaInterstital = true;
  adapter().ShowVelaAd();
  Destroy(adapter().gameObject());
  engine().Step();
  networks().PostIronSource([](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); });
  networks().AdmobVideoCloses();
  networks().VelaResult(VelaShowResult::Failed);
  Deliver();
  EXPECT_EQ(AdController::instance, nullptr);
  EXPECT_TRUE(outcomes_.empty());
}

}  // namespace
}  // namespace tf
