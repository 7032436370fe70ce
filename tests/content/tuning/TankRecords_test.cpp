// The tank tuning file, read once for the garage and the battle: good lines, bad lines, fallbacks.
#include "content/tuning/TankRecords.h"

#include <gtest/gtest.h>

#include "game/state/GameData.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class TankRecordsTest : public testing::EngineFixture {};

TEST_F(TankRecordsTest, ReadsNamePriceColourAndBarsInLineOrder) {
  auto tanks = TankRecords::Parse(
      "# comment\n"
      "name=Scout price=0 color=0.36,0.48,0.24 speed=3 armour=2 firepower=1 health=20\n"
      "\n"
      "name=Big_Ranger price=500\n",
      "test");
  ASSERT_EQ(tanks.size(), 2u);
  EXPECT_EQ(tanks[0].name, "Scout");
  EXPECT_EQ(tanks[0].price, 0);
  EXPECT_FLOAT_EQ(tanks[0].color.g, 0.48f);
  EXPECT_EQ(tanks[0].speed, 3);
  EXPECT_EQ(tanks[0].armour, 2);
  EXPECT_EQ(tanks[0].firepower, 1);
  EXPECT_EQ(tanks[1].name, "Big Ranger");
  EXPECT_EQ(tanks[1].price, 500);
  EXPECT_EQ(tanks[1].speed, 5) << "a tank without bars gets middling ones";
}

TEST_F(TankRecordsTest, ALineWithoutAUsablePriceFallsBackButKeepsItsPlace) {
  const char* badLines[] = {
      "name=Viper",             // no price
      "name=Viper price=-5",    // would pay the player for the tank
      "name=Viper price=12.5",  // not whole coins
      "name=Viper price=lots",  // not a number
      "price=800",              // no name
  };
  for (const char* bad : badLines) {
    SCOPED_TRACE(bad);
    Log::Clear();
    auto tanks = TankRecords::Parse(
        std::string("name=Scout price=0\nname=Ranger price=500\n") + bad + "\nname=Hornet price=3000\n", "tanks");
    ASSERT_EQ(tanks.size(), 4u);
    EXPECT_EQ(tanks[2].name, "Tank 3");
    EXPECT_EQ(tanks[2].price, 2 * TankRecords::kFallbackPriceStep);
    EXPECT_EQ(tanks[3].name, "Hornet");
    EXPECT_TRUE(Log::Contains("tanks line 3")) << "the bad line was not named";
  }
}

TEST_F(TankRecordsTest, BadLooksKeepThePlainLookAndTheTankStaysForSale) {
  auto tanks = TankRecords::Parse("name=Cobra price=6000 color=2,0,0 speed=11 armour=x firepower=4\n", "tanks");
  ASSERT_EQ(tanks.size(), 1u);
  EXPECT_EQ(tanks[0].price, 6000);
  EXPECT_FLOAT_EQ(tanks[0].color.r, TankRecord{}.color.r);
  EXPECT_EQ(tanks[0].speed, 5);
  EXPECT_EQ(tanks[0].armour, 5);
  EXPECT_EQ(tanks[0].firepower, 4);
}

TEST_F(TankRecordsTest, TheGarageAndTheBattleSeeOneRecordPerTank) {
  auto tanks = TankRecords::Parse(
      "name=Big_Ranger price=500 color=0.5,0.5,0.3 health=22 reload=1.5 topSpeed=12\n"
      "name=Odd price=700 color=0.5,1.5,0.3 health=24\n"
      "price=900 color=0.1,0.2,0.3 health=26 reload=1.2\n",
      "tanks");
  ASSERT_EQ(tanks.size(), 3u);
  EXPECT_EQ(tanks[0].name, "Big Ranger");  // the battle's tank name reads as the garage's
  EXPECT_FLOAT_EQ(tanks[0].color.b, 0.3f);
  EXPECT_FLOAT_EQ(tanks[0].health, 22);
  // A colour outside 0..1 is the plain colour in the garage and the battle alike.
  EXPECT_FLOAT_EQ(tanks[1].color.g, TankRecord{}.color.g);
  EXPECT_TRUE(Log::Contains("color is not one r,g,b"));
  EXPECT_FLOAT_EQ(tanks[1].health, 24);
  // A line without a name shows the plain tank, but its battle values still hold.
  EXPECT_EQ(tanks[2].name, "Tank 3");
  EXPECT_EQ(tanks[2].price, 2 * TankRecords::kFallbackPriceStep);
  EXPECT_FLOAT_EQ(tanks[2].color.r, TankRecord{}.color.r);
  EXPECT_FLOAT_EQ(tanks[2].health, 26);
  EXPECT_FLOAT_EQ(tanks[2].reloadTime, 1.2f);

  auto battle = TankRecords::EveryNumber(tanks, "tanks");
  ASSERT_EQ(battle.size(), static_cast<size_t>(TankRecords::kTankCount));
  EXPECT_EQ(battle[0].name, "Big Ranger");
  EXPECT_EQ(battle[14].number, 15);
  EXPECT_EQ(battle[14].name, "Tank 15");
}

TEST_F(TankRecordsTest, TheHullMassIsReadInKilogramsAndABadOneKeepsThePlainMass) {
  struct Case {
    const char* mass;  // the line's mass value; null: the line has none
    float read;
    const char* logged;  // null: read without complaint
  };
  const float plain = TankRecord{}.mass;
  const Case cases[] = {
      {"2400", 2400, nullptr},
      {"1", 1, nullptr},  // the lightest hull the physics still pushes sensibly
      {nullptr, plain, nullptr},
      {"0", plain, "tanks tank 1: mass out of range, using 1500"},  // the first knock would fling it away
      {"-800", plain, "mass out of range"},
      {"2e6", plain, "mass out of range"},
      {"heavy", plain, "tanks line 1: mass=heavy is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass != nullptr ? c.mass : "(none)");
    Log::Clear();
    std::string line = "name=Bison price=3750 health=30";
    if (c.mass != nullptr) line += std::string(" mass=") + c.mass;
    auto tanks = TankRecords::Parse(line + "\n", "tanks");
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_FLOAT_EQ(tanks[0].mass, c.read);
    EXPECT_FLOAT_EQ(tanks[0].health, 30) << "a bad mass spoils nothing else on the line";
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    } else {
      EXPECT_TRUE(Log::Lines().empty());
    }
  }
}

TEST_F(TankRecordsTest, NoTanksOrTooManyAreLoggedAndTheGarageStillHasTanks) {
  auto none = TankRecords::Parse("# nothing here\n", "tanks");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].price, 0);
  EXPECT_TRUE(Log::Contains("no tanks given"));

  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "name=T" + std::to_string(i) + " price=" + std::to_string(i) + "\n";
  auto capped = TankRecords::Parse(seventeen, "tanks");
  EXPECT_EQ(capped.size(), static_cast<size_t>(GameData::totalCars));
  EXPECT_TRUE(Log::Contains("the rest are ignored"));
}

TEST_F(TankRecordsTest, TheShippedFileGivesEveryTankWithTheFirstOneFree) {
  auto tanks = TankRecords::Load();
  ASSERT_EQ(tanks.size(), static_cast<size_t>(GameData::totalCars));
  EXPECT_EQ(tanks[0].price, 0);
  for (size_t i = 1; i < tanks.size(); ++i) EXPECT_GT(tanks[i].price, 0) << tanks[i].name;
  // The battle's physics was tuned with every player hull at 1500 kg.
  for (const TankRecord& tank : tanks) EXPECT_FLOAT_EQ(tank.mass, 1500) << tank.name;
  EXPECT_FALSE(Log::Contains("fallback"));
  EXPECT_FALSE(Log::Contains("out of range"));
}

}  // namespace
}  // namespace tf
