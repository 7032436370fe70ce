// The garage page: the tank it opens on, browsing in two-second steps, buying with coins and
// starting the battle with the tank on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "game/frontend/GarageSelection.h"
#include "game/frontend/GarageTurntable.h"
#include "game/startup/Loading.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Two numberings meet here. GameData's selected car counts from 1, while carIndx, the lists and
// the "car" keys count from 0, so a selected car of 4 opens entry 3, whose key is "car3". Coins,
// unlocks and the selected car have to be stored before BuildGarage, because the page starts
// inside it. Time then moves through Advance, which the browse steps depend on.
class GarageTest : public testing::FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    PlayerPrefs::SetString("car0", "unlocked");  // as every menu start writes it
  }

  // Six tanks priced 0, 100, ..., 500, each with a display object and a detail panel.
  GarageSelection& BuildGarage() {
    Object& page = Plain("GaragePage");
    GarageSelection& garage = page.AddComponent<GarageSelection>();
    Object& base = Plain("garageBase");
    animator_ = &base.AddComponent<Animator>();
    garage.garageBase = &base;
    // The display objects and panels are created switched on, so Shown can report a single entry
    // after the start just when the page has switched the others off.
    for (int i = 0; i < kTanks; ++i) {
      garage.allCars.push_back(&Plain("Car" + std::to_string(i)));
      garage.carSpecs.push_back(&Plain("CarSpec" + std::to_string(i)));
      garage.carCosts.push_back(100 * i);
    }
    garage.pricePatch = pricePatch_ = &Plain("pricePatch");
    garage.playBtn = playBtn_ = &Plain("playBtn");
    garage.priceText = price_ = &Label("priceText");
    garage.totalMoneyText = money_ = &Label("totalMoneyText");
    // The page starts in this step, so its lists, buttons and labels must be wired before it.
    engine().Step();
    return garage;
  }

  // The entry whose display object and detail panel are on; -1 unless exactly that one is on in both.
  int Shown(const GarageSelection& garage) const {
    int shown = -1;
    for (int i = 0; i < kTanks; ++i) {
      bool car = garage.allCars[static_cast<size_t>(i)]->activeSelf();
      bool panel = garage.carSpecs[static_cast<size_t>(i)]->activeSelf();
      if (car != panel) return -1;
      if (!car) continue;
      // The value -1 means both "none found yet" and failure, so a second lit entry has to return
      // at once instead of replacing the first.
      if (shown != -1) return -1;
      shown = i;
    }
    return shown;
  }
  // Runs a whole browse step: the tank appears after 1 s, presses are taken after 2 s.
  void FinishBrowse() { Advance(2.05f); }

  static constexpr int kTanks = 6;
  Animator* animator_ = nullptr;
  Object* pricePatch_ = nullptr;
  Object* playBtn_ = nullptr;
  Text* price_ = nullptr;
  Text* money_ = nullptr;
};

// No car has been selected and entry 0 is owned through "car0", so the play button shows and the
// price patch is hidden. The label still gives its price, 0.
TEST_F(GarageTest, FreshInstallOpensOnTheFirstTankReadyToPlay) {
  PlayerPrefs::SetInt("totalMoney", 250);
  GarageSelection& garage = BuildGarage();
  EXPECT_EQ(garage.carIndx, 0);
  EXPECT_EQ(Shown(garage), 0);
  EXPECT_TRUE(playBtn_->activeSelf());
  EXPECT_FALSE(pricePatch_->activeSelf());
  EXPECT_EQ(price_->text, "0");
  EXPECT_EQ(money_->text, "250");
}

TEST_F(GarageTest, OpensOnTheSelectedTankOrTheFirstForANumberItCannotShow) {
  struct Case {
    int selectedCar;
    int shown;
  };
  // With six tanks the numbers 1 to 6 are usable: 6 gives entry 5, and 7 is already one too many.
  // INT32_MIN is included because taking one from it would overflow an int.
  for (Case c : {Case{4, 3}, Case{1, 0}, Case{6, 5}, Case{7, 0}, Case{-2, 0}, Case{99, 0}, Case{INT32_MIN, 0}}) {
    SCOPED_TRACE(c.selectedCar);
    GameData::SetSelectedCar(c.selectedCar);
    GarageSelection& garage = BuildGarage();
    EXPECT_EQ(garage.carIndx, c.shown);
    EXPECT_EQ(Shown(garage), c.shown);
    // The old page is removed before the next case builds its own. The tanks and labels of the
    // earlier case stay behind, but the fixture's pointers and the new page's lists refer to the
    // new ones.
    Destroy(garage.gameObject());
    engine().Step();
  }
}

TEST_F(GarageTest, BrowsingCyclesThroughEveryEntryBothWays) {
  GameData::SetSelectedCar(5);  // entry 4
  GarageSelection& garage = BuildGarage();
  // Forward from entry 4 gives 5, then wraps to 0 and goes on to 1. The two steps back give 0 and
  // wrap to 5, which makes five accepted presses and five triggers.
  const int expectedNext[] = {5, 0, 1};
  for (int expected : expectedNext) {
    garage.OnNext();
    FinishBrowse();
    EXPECT_EQ(garage.carIndx, expected);
    EXPECT_EQ(Shown(garage), expected);
  }
  for (int expected : {0, 5}) {
    garage.OnPrev();
    FinishBrowse();
    EXPECT_EQ(garage.carIndx, expected);
    EXPECT_EQ(Shown(garage), expected);
  }
  EXPECT_EQ(animator_->triggerCount(GarageSelection::kBrowseTrigger), 5);
}

// The index moves at the press, but the display follows later. At 0.9 s entry 0 is still shown, at
// 1.1 s entry 1 has replaced it, and a press at that moment is refused. At 2.1 s the press is
// accepted and the index returns to 0.
TEST_F(GarageTest, ABrowseStepShowsTheNextTankAfterOneSecondAndIgnoresPressesForTwo) {
  GarageSelection& garage = BuildGarage();
  garage.OnNext();
  garage.OnNext();
  EXPECT_EQ(garage.carIndx, 1) << "a second press within the step moved on";
  EXPECT_EQ(animator_->triggerCount(GarageSelection::kBrowseTrigger), 1);
  Advance(0.9f);
  EXPECT_EQ(Shown(garage), 0) << "the next tank appeared before one second";
  Advance(0.2f);
  EXPECT_EQ(Shown(garage), 1);
  EXPECT_EQ(price_->text, "100");
  garage.OnPrev();
  EXPECT_EQ(garage.carIndx, 1) << "a press before two seconds was taken";
  Advance(1.0f);
  garage.OnPrev();
  EXPECT_EQ(garage.carIndx, 0);
}

// Between press and display the index already points at the locked entry 1 while the screen still
// shows entry 0. Both buttons are hidden for that time, so a press can neither play nor buy the
// wrong tank.
TEST_F(GarageTest, NeitherButtonActsOnATankThatIsNotYetOnScreen) {
  PlayerPrefs::SetInt("totalMoney", 1000);
  GarageSelection& garage = BuildGarage();
  garage.OnNext();  // towards locked entry 1, while entry 0's play button was showing
  EXPECT_FALSE(playBtn_->activeSelf());
  EXPECT_FALSE(pricePatch_->activeSelf());
  garage.LoadGame();  // as if the play button were still pressable
  // A scene load that had been requested would take effect in this step, so the check below cannot
  // pass just by looking too early.
  engine().Step();
  EXPECT_EQ(engine().activeScene().name, "");
  EXPECT_EQ(GameData::GetSelectedCar(), 0);
  Advance(1.05f);
  EXPECT_FALSE(playBtn_->activeSelf());
  EXPECT_TRUE(pricePatch_->activeSelf());
}

TEST_F(GarageTest, BuyingTakesThePriceOnlyWhenTheCoinsCoverItAndTheTankIsLocked) {
  struct Case {
    const char* name;
    int coins;
    bool alreadyOwned;
    bool bought;
    int coinsAfter;
  };
  const Case cases[] = {
      {"exactly the price", 300, false, true, 0}, {"more than the price", 1000, false, true, 700},
      {"one coin short", 299, false, false, 299}, {"no coins", 0, false, false, 0},
      {"already owned", 1000, true, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log check below expects the message to be absent after a purchase, so lines from the
    // previous case must go.
    Log::Clear();
    PlayerPrefs::SetInt("totalMoney", c.coins);
    PlayerPrefs::SetString("car3", c.alreadyOwned ? "unlocked" : "locked");
    GameData::SetSelectedCar(4);  // opens on entry 3, priced 300
    GarageSelection& garage = BuildGarage();
    GameData::SetSelectedCar(9);  // to see whether buying selects the tank
    garage.CheckBuy();
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetString("car3"), c.bought || c.alreadyOwned ? "unlocked" : "locked");
    // A purchase stores 4, which is entry 3 counted from 1. The 9 written after the page opened
    // survives when nothing is bought.
    EXPECT_EQ(GameData::GetSelectedCar(), c.bought ? 4 : 9);
    EXPECT_EQ(money_->text, std::to_string(c.bought ? c.coinsAfter : c.coins));
    EXPECT_EQ(playBtn_->activeSelf(), c.bought || c.alreadyOwned);
    EXPECT_EQ(pricePatch_->activeSelf(), !(c.bought || c.alreadyOwned));
    // One message covers every refusal here, so the tank that is already owned logs it too, even
    // with 1000 coins.
    EXPECT_EQ(Log::Contains("not enough money"), !c.bought);
    Destroy(garage.gameObject());
    engine().Step();
  }
}

// Three steps lead to entry 3, whose price of 300 is covered by 500 coins. Buying stores tank
// number 4, and the second page opens from that number, now with the play button.
TEST_F(GarageTest, ABoughtTankIsWhereTheNextVisitOpens) {
  PlayerPrefs::SetInt("totalMoney", 500);
  GarageSelection& garage = BuildGarage();
  for (int i = 0; i < 3; ++i) {
    garage.OnNext();
    FinishBrowse();
  }
  garage.CheckBuy();
  Destroy(garage.gameObject());
  engine().Step();
  GarageSelection& again = BuildGarage();
  EXPECT_EQ(again.carIndx, 3);
  EXPECT_TRUE(playBtn_->activeSelf());
}

TEST_F(GarageTest, PlayStoresTheTankNumberAndLoadsTheBattleThroughTheLoadingScene) {
  // The scene needs no content, it just has to be registered so that the load has a target. The
  // battle itself is not loaded directly: its name waits in Loading::nextlevel while the loading
  // scene becomes active.
  engine().RegisterScene(Loading::kSceneName, 2, [](Engine&) {});
  PlayerPrefs::SetString("car2", "unlocked");
  GameData::SetSelectedCar(3);
  GarageSelection& garage = BuildGarage();
  garage.LoadGame();
  EXPECT_EQ(GameData::GetSelectedCar(), 3);
  EXPECT_EQ(Loading::nextlevel, "InGame");
  engine().Step();
  EXPECT_EQ(engine().activeScene().name, Loading::kSceneName);
}

TEST_F(GarageTest, PlayOnALockedTankDoesNothing) {
  GameData::SetSelectedCar(3);  // entry 2, never bought
  GarageSelection& garage = BuildGarage();
  // Playing entry 2 would also store 3, so it is the unchanged scene and the log line that show
  // the refusal.
  garage.LoadGame();
  engine().Step();
  EXPECT_EQ(GameData::GetSelectedCar(), 3);
  EXPECT_EQ(engine().activeScene().name, "");
  EXPECT_TRUE(Log::Contains("is locked; play ignored"));
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

class GarageTurntableTest : public testing::FrontendFixture {};

// The turn takes about two seconds, like the browse step it accompanies. After 1.0 s the stand is
// turned more than 90 degrees from rest, and after 2.1 s it is back within half a degree.
TEST_F(GarageTurntableTest, EachBrowseTurnsTheStandOnceRoundAndBackToRest) {
  Object& base = Plain("garageBase");
  Animator& animator = base.AddComponent<Animator>();
  Object& stand = Plain("CarStand");
  GarageTurntable& turntable = Plain("GarageScenery").AddComponent<GarageTurntable>();
  turntable.animator = &animator;
  turntable.stand = &stand;
  turntable.restingYaw = -30;
  engine().Step();
  animator.SetTrigger(GarageSelection::kBrowseTrigger);
  Advance(1.0f);
  EXPECT_TRUE(turntable.turning());
  // Facing directions are compared instead of yaw numbers, because a full turn may end on a
  // different number for the same facing: 330 and -30 degrees are equal.
  const Vector3 restFacing = Quaternion::Euler({0, -30, 0}) * Vector3::forward();
  auto facingOff = [&] { return Vector3::Angle(stand.transform().localRotation() * Vector3::forward(), restFacing); };
  EXPECT_GT(facingOff(), 90.0f) << "halfway through the turn the stand should face away";
  Advance(1.1f);
  EXPECT_FALSE(turntable.turning());
  EXPECT_LT(facingOff(), 0.5f);
  EXPECT_FALSE(animator.IsTriggerSet(GarageSelection::kBrowseTrigger));
}

}  // namespace
}  // namespace tf
