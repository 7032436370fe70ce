// The garage's tank list from the tank tuning file: good lines, bad lines and their fallbacks.
#include "game/frontend/GarageTanks.h"

#include <gtest/gtest.h>

#include "game/state/GameData.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Parse takes the text, the largest number of tanks to keep and a label that its log messages
// carry. The tests feed it literal text, except the last, which reads the shipped file through
// Load.
class GarageTanksTest : public testing::EngineFixture {};

// The comment and the blank line make no entry, so four lines give two tanks. The underscore in
// Big_Ranger is turned into a space.
TEST_F(GarageTanksTest, ReadsNamePriceColourAndBarsInLineOrder) {
  auto tanks = GarageTanks::Parse(
      "# comment\n"
      "name=Scout price=0 color=0.36,0.48,0.24 speed=3 armour=2 firepower=1 health=20\n"
      "\n"
      "name=Big_Ranger price=500\n",
      15, "test");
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

// The bad line is the third, so its replacement sits at index 2, is called "Tank 3" and costs
// twice the fallback step. Dropping the line instead would move Hornet from index 3 to 2.
TEST_F(GarageTanksTest, ALineWithoutAUsablePriceFallsBackButKeepsItsPlace) {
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
    auto tanks = GarageTanks::Parse(
        std::string("name=Scout price=0\nname=Ranger price=500\n") + bad + "\nname=Hornet price=3000\n", 15, "tanks");
    ASSERT_EQ(tanks.size(), 4u);
    EXPECT_EQ(tanks[2].name, "Tank 3");
    EXPECT_EQ(tanks[2].price, 2 * GarageTanks::kFallbackPriceStep);
    EXPECT_EQ(tanks[3].name, "Hornet");
    EXPECT_TRUE(Log::Contains("tanks line 3")) << "the bad line was not named";
  }
}

// A bad field costs that field alone. Red 2 is out of range, so the default colour stays; speed 11
// and armour x become 5, while firepower 4 and the price are kept.
TEST_F(GarageTanksTest, BadLooksKeepThePlainLookAndTheTankStaysForSale) {
  auto tanks = GarageTanks::Parse("name=Cobra price=6000 color=2,0,0 speed=11 armour=x firepower=4\n", 15, "tanks");
  ASSERT_EQ(tanks.size(), 1u);
  EXPECT_EQ(tanks[0].price, 6000);
  EXPECT_FLOAT_EQ(tanks[0].color.r, GarageTank{}.color.r);
  EXPECT_EQ(tanks[0].speed, 5);
  EXPECT_EQ(tanks[0].armour, 5);
  EXPECT_EQ(tanks[0].firepower, 4);
}

TEST_F(GarageTanksTest, NoTanksOrTooManyAreLoggedAndTheGarageStillHasTanks) {
  // Text without tanks still yields one, and it is free, so there is something to play with.
  auto none = GarageTanks::Parse("# nothing here\n", 15, "tanks");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].price, 0);
  EXPECT_TRUE(Log::Contains("no tanks given"));

  std::string seventeen;
  // Seventeen lines must stay above totalCars, or nothing would be cut off and logged.
  for (int i = 0; i < 17; ++i) seventeen += "name=T" + std::to_string(i) + " price=" + std::to_string(i) + "\n";
  auto capped = GarageTanks::Parse(seventeen, GameData::totalCars, "tanks");
  EXPECT_EQ(capped.size(), static_cast<size_t>(GameData::totalCars));
  EXPECT_TRUE(Log::Contains("the rest are ignored"));
}

TEST_F(GarageTanksTest, TheShippedFileGivesEveryTankWithTheFirstOneFree) {
  auto tanks = GarageTanks::Load(GameData::totalCars);
  ASSERT_EQ(tanks.size(), static_cast<size_t>(GameData::totalCars));
  EXPECT_EQ(tanks[0].price, 0);
  for (size_t i = 1; i < tanks.size(); ++i) EXPECT_GT(tanks[i].price, 0) << tanks[i].name;
  // A fallback price could pass the checks above, so the log is searched too.
  EXPECT_FALSE(Log::Contains("fallback"));
}

}  // namespace
}  // namespace tf
