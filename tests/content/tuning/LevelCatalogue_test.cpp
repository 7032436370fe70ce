// The level, tank and enemy tuning files: good lines are read, bad ones are logged and fall back.
#include "content/tuning/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "content/tuning/EnemyTuning.h"
#include "content/tuning/TankRecords.h"
#include "game/battle/AiManager.h"
#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

// Tuning text goes through the parsers for levels, tanks and enemies, and both the values and the
// log are checked. Parse takes the text and a name to use in log messages, Load reads the shipped
// data, and Fallback gives the plain values. The pattern under test is that a bad value is
// replaced and logged while good values beside it are kept. The log is shared by the whole
// process, so it is reset before each test and cleared between the cases of a table.
class BattleDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
};

TEST_F(BattleDataTest, ShippedFilesGiveEveryLevelAndTankWithoutComplaint) {
  auto levels = LevelCatalogue::Load();
  auto tanks = TankRecords::Load();
  ASSERT_EQ(levels.size(), 20u);
  ASSERT_EQ(tanks.size(), 15u);
  for (const LevelSetup& level : levels) {
    EXPECT_GE(level.enemyBlastTarget, 1);
    EXPECT_FALSE(level.spawnPoints.empty());
  }
  // Info lines are allowed, but a warning or error means the shipped data has a value the parser
  // had to replace.
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// One text mixes a partly good line, a line that is no level, a level number past the last one and
// a line with one bad value. None of them may stop the lines after it from being read.
TEST_F(BattleDataTest, BadLevelLinesAndValuesFallBackWithALogLine) {
  auto levels = LevelCatalogue::Parse(
      "level 2 score=300 target=0 enemies=4 spawns=1,2;oops;13,4 blocks=1,2,3\n"
      "garbage here\n"
      "level 44 score=1\n"
      "level 3 score=abc target=7\n",
      "test-levels");
  // The result has an entry for every level whatever the text holds, and level n sits at index n -
  // 1.
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(levels[1].levelScore, 300);
  EXPECT_EQ(levels[1].enemyBlastTarget, 3);  // a target of 0 would win at once
  // "oops" is dropped and the points on either side of it stay, so the 4 enemies asked for become
  // 2.
  EXPECT_EQ(levels[1].spawnPoints.size(), 2u);
  EXPECT_EQ(levels[1].startingEnemies, 2);  // one per spawn point
  EXPECT_TRUE(levels[1].blocks.empty());
  // The bad score keeps the plain 100, and the target on the same line is still read.
  EXPECT_EQ(levels[2].levelScore, 100);
  EXPECT_EQ(levels[2].enemyBlastTarget, 7);
  EXPECT_EQ(levels[0].number, 1);  // missing: plain arena
  EXPECT_FALSE(levels[0].spawnPoints.empty());
  EXPECT_TRUE(Log::Contains("test-levels line 2"));
  EXPECT_TRUE(Log::Contains("test-levels line 3"));
  EXPECT_TRUE(Log::Contains("score=abc is not a number"));
  EXPECT_TRUE(Log::Contains("level 1 missing"));
}

// "x,0;..." with `count` points ten metres apart along a row.
std::string SpawnRow(int count) {
  std::string points;
  // SpawnRow(3) gives "0,0;10,0;20,0": the separator goes before every point but the first, so
  // none trails.
  for (int i = 0; i < count; ++i) points += (i > 0 ? ";" : "") + std::to_string(i * 10) + ",0";
  return points;
}

// The warnings about level 1's own line (the other levels are missing and say so too).
int WarningsOnLevel1() {
  int n = 0;
  for (const LogLine& line : Log::Lines()) {
    // The colon matters: it leaves out "level 1 missing" and also keeps "level 10:" and the like
    // from matching.
    n += line.level == LogLevel::Warning && line.text.find("level 1:") != std::string::npos ? 1 : 0;
  }
  return n;
}

// No two starting enemies may start inside each other: a tank's clearance between any two.
void ExpectStartingEnemiesApart(const LevelSetup& level) {
  // These are the points that enemies start on, which can be fewer than the level's spawn points.
  std::span<const Vector3> points = level.StartingPoints();
  for (size_t a = 0; a < points.size(); ++a) {
    // Starting at a + 1 compares each pair once and never a point with itself.
    for (size_t b = a + 1; b < points.size(); ++b) {
      Vector3 d = points[a] - points[b];
      d.y = 0;
      EXPECT_GE(d.magnitude(), AiManager::kSpawnClearance)
          << "level " << level.number << " enemies " << a + 1 << " and " << b + 1;
    }
  }
}

TEST_F(BattleDataTest, EachStartingEnemyGetsASpawnPointOfItsOwn) {
  struct Case {
    std::string line;
    int enemies;
    size_t spawnPoints;
    const char* logged;  // null: read without complaint
    int warnings;
  };
  // Taken from the plain level rather than written as a number, so the table still holds if the
  // plain fan changes size.
  const size_t plainPoints = LevelCatalogue::Fallback(1).spawnPoints.size();
  // Points are thinned out first and the count is cut afterwards. 2.5,2 is about 3.2 from 0,0, too
  // close, so four points become three and 3 enemies still fit: one warning. With 0,0 given twice,
  // three points become two and the count drops from 3 to 2: two warnings. 1e30 would not fit an
  // int and is cut to the 5 points. nan is unequal to every number and is refused as a count,
  // which leaves the plain one. With 150 points the cap on enemies applies, but all the points are
  // kept.
  const Case cases[] = {
      {"level 1 enemies=3 spawns=" + SpawnRow(4), 3, 4, nullptr, 0},
      {"level 1 enemies=4 spawns=" + SpawnRow(4), 4, 4, nullptr, 0},
      {"level 1 enemies=0 spawns=" + SpawnRow(4), 0, 4, nullptr, 0},
      {"level 1 enemies=12 spawns=" + SpawnRow(3), 3, 3,
       "test-levels level 1: enemies=12 is more than its 3 spawn points, starting 3", 1},
      // without points of its own the level has the plain fan, and the count is cut to that
      {"level 1 enemies=9", static_cast<int>(plainPoints), plainPoints, "is more than its", 1},
      {"level 1 enemies=1e30 spawns=" + SpawnRow(5), 5, 5, "is more than its 5 spawn points", 1},
      {"level 1 enemies=nan spawns=" + SpawnRow(5), LevelCatalogue::Fallback(1).startingEnemies, 5,
       "enemies is not a count", 1},
      // a point on top of an earlier one would start two tanks in each other
      {"level 1 enemies=3 spawns=0,0;2.5,2;10,0;20,0", 3, 3, "spawn point 2.5,2 stands on an earlier one", 1},
      {"level 1 enemies=3 spawns=0,0;0,0;10,0", 2, 2, "is more than its 2 spawn points", 2},
      {"level 1 enemies=100 spawns=" + SpawnRow(100), 100, 100, nullptr, 0},
      {"level 1 enemies=150 spawns=" + SpawnRow(150), LevelCatalogue::kMostStartingEnemies, 150,
       "enemies=150 is more than the 100 a level starts, starting 100", 1},
  };
  for (const Case& c : cases) {
    // The longest lines hold 150 points; 60 characters are enough to tell the cases apart.
    SCOPED_TRACE(c.line.substr(0, 60));
    Log::Clear();
    LevelSetup level = LevelCatalogue::Parse(c.line, "test-levels")[0];
    EXPECT_EQ(level.startingEnemies, c.enemies);
    EXPECT_EQ(level.spawnPoints.size(), c.spawnPoints);
    // The starting points must match the final count, also when the level has points to spare.
    EXPECT_EQ(level.StartingPoints().size(), static_cast<size_t>(c.enemies));
    ExpectStartingEnemiesApart(level);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
    // An exact number, so a problem reported twice fails just as one that goes unreported.
    EXPECT_EQ(WarningsOnLevel1(), c.warnings);
  }
}

// The shipped levels have to satisfy the same spacing as the parsed cases, so moving a spawn point
// in the data can fail here.
TEST_F(BattleDataTest, ShippedLevelsStartTheirEnemiesApart) {
  for (const LevelSetup& level : LevelCatalogue::Load()) {
    EXPECT_EQ(level.StartingPoints().size(), static_cast<size_t>(level.startingEnemies)) << "level " << level.number;
    ExpectStartingEnemiesApart(level);
  }
}

TEST_F(BattleDataTest, BadTankValuesKeepPlainOnesAndMissingTanksAreFilledIn) {
  // Parse returns the tanks the text gives, here two, and EveryNumber then fills the list up to
  // fifteen. Tank n is at index n - 1, and its fallback is Fallback(n).
  auto tanks = TankRecords::EveryNumber(
      TankRecords::Parse("# comment\n"
                         "name=A price=0 health=30 reload=0 recoil=900 hull=1,1 color=0.1,0.2,0.3\n"
                         "name=B health=-5 hull=3,1.2,99 topSpeed=14 junk\n",
                         "test-tanks"),
      "test-tanks");
  ASSERT_EQ(tanks.size(), 15u);
  EXPECT_FLOAT_EQ(tanks[0].health, 30);
  EXPECT_FLOAT_EQ(tanks[0].reloadTime, TankRecords::Fallback(1).reloadTime);  // 0 would fire every frame
  EXPECT_FLOAT_EQ(tanks[0].recoilForce, 900);
  EXPECT_FLOAT_EQ(tanks[0].color.b, 0.3f);
  EXPECT_FLOAT_EQ(tanks[1].health, TankRecords::Fallback(2).health);
  // One side of 99 spoils the whole hull size: the plain size is used, not a mix of read and plain
  // sides.
  EXPECT_EQ(tanks[1].hullSize, TankRecords::Fallback(2).hullSize);
  // The top speed is still read although it shares its line with a bad health, a bad hull and a
  // stray word.
  EXPECT_FLOAT_EQ(tanks[1].maxSpeed, 14);
  EXPECT_EQ(tanks[14].name, "Tank 15");
  EXPECT_TRUE(Log::Contains("2 tanks given"));
}

TEST_F(BattleDataTest, TimeLimitsAndRocketsComeFromTheLevelLine) {
  struct Case {
    const char* line;
    int minutes, seconds, rockets;
    const char* logged;  // null: read without complaint
  };
  const LevelSetup plain = LevelCatalogue::Fallback(1);
  // Minutes and seconds are judged as one time: with minutes=1 seconds=75 both go back to the
  // plain values, not just the seconds. Zero minutes is fine as long as some seconds remain. A
  // level giving minutes alone keeps the plain seconds beside them. Zero rockets is a valid
  // choice, while a negative number is not.
  const Case cases[] = {
      {"level 1 minutes=1 seconds=20 rockets=3", 1, 20, 3, nullptr},
      {"level 1 minutes=0 seconds=45 rockets=0", 0, 45, 0, nullptr},
      {"level 1 minutes=3", 3, plain.timeSeconds, plain.startingRockets, nullptr},
      // no time at all would fail the level at its first frame
      {"level 1 minutes=0 seconds=0", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a time"},
      {"level 1 minutes=1 seconds=75", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a time"},
      {"level 1 minutes=-1 rockets=-2", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "below 0"},
      {"level 1 rockets=many", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Log::Clear();
    LevelSetup level = LevelCatalogue::Parse(c.line, "test-levels")[0];
    EXPECT_EQ(level.timeMinutes, c.minutes);
    EXPECT_EQ(level.timeSeconds, c.seconds);
    EXPECT_EQ(level.startingRockets, c.rockets);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
  }
}

// These numbers pin the shipped data for levels 1, 11 and 20, so a deliberate change to those
// levels has to be made here too.
TEST_F(BattleDataTest, ShippedLevelsKeepTheirTimeLimitsAndRockets) {
  auto levels = LevelCatalogue::Load();
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(levels[0].timeMinutes, 1);
  EXPECT_EQ(levels[0].timeSeconds, 20);
  EXPECT_EQ(levels[0].startingRockets, 3);
  EXPECT_EQ(levels[10].timeSeconds, 45);
  EXPECT_EQ(levels[10].startingRockets, 9);
  EXPECT_EQ(levels[19].timeMinutes, 1);
  EXPECT_EQ(levels[19].startingRockets, 8);
}

TEST_F(BattleDataTest, EnemyTuningReadsItsValuesAndKeepsPlainOnesForBadOnes) {
  EnemyTuning shipped = EnemyTuning::Load();
  EXPECT_FLOAT_EQ(shipped.mass, 1500);
  EXPECT_FLOAT_EQ(shipped.turretTurnRate, 2.5f);
  EXPECT_FLOAT_EQ(shipped.rocketSpeed, 30);
  // This must run before the bad text below is parsed, because that adds warnings to the same log.
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

  EnemyTuning read = EnemyTuning::Parse("# enemies\nmass=900 turretTurn=4 rocketSpeed=55\n", "test-enemies");
  EXPECT_FLOAT_EQ(read.mass, 900);
  EXPECT_FLOAT_EQ(read.turretTurnRate, 4);
  EXPECT_FLOAT_EQ(read.rocketSpeed, 55);

  // Zero, a word and a negative number each leave the default of their own field in place.
  EnemyTuning bad = EnemyTuning::Parse("mass=0 turretTurn=fast rocketSpeed=-3\n", "test-enemies");
  EXPECT_FLOAT_EQ(bad.mass, EnemyTuning{}.mass);  // a massless tank would fly off at the first hit
  EXPECT_FLOAT_EQ(bad.turretTurnRate, EnemyTuning{}.turretTurnRate);
  EXPECT_FLOAT_EQ(bad.rocketSpeed, EnemyTuning{}.rocketSpeed);
  EXPECT_TRUE(Log::Contains("mass out of range"));
  EXPECT_TRUE(Log::Contains("turretTurn=fast is not a number"));

  // Cleared so that the message about missing tuning can come only from the empty text.
  Log::Clear();
  EXPECT_FLOAT_EQ(EnemyTuning::Parse("", "test-enemies").mass, EnemyTuning{}.mass);
  EXPECT_TRUE(Log::Contains("no enemy tuning given"));
}

}  // namespace
}  // namespace tf
