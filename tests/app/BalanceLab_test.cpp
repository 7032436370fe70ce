// The balance lab's parts: its command line, the result line each battle prints, the CSV rows,
// what the rows add up to (win rates, the progression path) and the progress line.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/LabBattle.h"
#include "app/balance/LabOptions.h"
#include "app/balance/LabPool.h"
#include "app/balance/LabReport.h"
#include "app/balance/LabRow.h"
#include "app/balance/ProgressBar.h"
#include "backends/prefs_sqlite/TempDir.h"

namespace tf {
namespace {

// Checks the lab's pieces one by one on small made-up inputs, without playing a battle. Option
// text goes through ParseArgs into LabOptions, and a battle's result line is read into a LabRow.
// Row builds a battle that has no result yet and Played one that was won or lost; such rows are
// summed into cells, and the cells into a path, its marks and the level where a tank is stuck. The
// report tests also write the page to a temporary folder and search its text, and the pool test
// runs real shell commands.
LabOptions ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "treadfire-balance");
  std::vector<char*> argv;
  // The pointers lead into the strings held by args, so args must be complete before this loop and
  // stay unchanged until Parse returns.
  for (auto& a : args) argv.push_back(a.data());
  return LabOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(LabOptionsTest, ListsTakeNumbersAndRangesWithinTheGame) {
  struct Case {
    std::string text;
    std::vector<int32_t> list;  // empty: refused
    std::string why;
  };
  const Case cases[] = {
      {"1-20", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, ""},
      {"1,5,10", {1, 5, 10}, ""},
      {"3-4,1,4", {3, 4, 1}, ""},  // in the order asked, each once
      {"7", {7}, ""},
      {"0-3", {}, "\"0-3\" is outside 1-20"},
      {"5-21", {}, "\"5-21\" is outside 1-20"},
      {"4-2", {}, "\"4-2\" is neither a number nor a range A-B"},
      {"1,,2", {}, "\"\" is neither a number nor a range A-B"},
      {"x", {}, "\"x\" is neither a number nor a range A-B"},
  };
  for (const Case& c : cases) {
    std::string why;
    auto list = LabOptions::ParseList(c.text, 1, 20, why);
    // A refused list compares as empty, so the message checked next is what tells why it was
    // refused.
    EXPECT_EQ(list.value_or(std::vector<int32_t>{}), c.list) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(LabOptionsTest, TheCommandLineOfALab) {
  LabOptions o = ParseArgs({"--levels", "1-3", "--tanks", "1,8,15", "--runs", "5", "--seed", "9", "--out", "d"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_EQ(o.levels, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(o.tanks, (std::vector<int32_t>{1, 8, 15}));
  EXPECT_EQ(o.runs, 5);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.out, "d");
  EXPECT_EQ(o.jobs, 0);  // one per core

  // The list's own message is passed on behind the option's name, here with the tanks' upper limit
  // of 15.
  EXPECT_EQ(ParseArgs({"--tanks", "16"}).error, "--tanks: \"16\" is outside 1-15");
  EXPECT_EQ(ParseArgs({"--runs", "0"}).error, "--runs takes a whole number, not \"0\"");
  EXPECT_EQ(ParseArgs({"--runs"}).error, "--runs needs a value");
  EXPECT_EQ(ParseArgs({"--fast"}).error, "unknown argument \"--fast\"");
  EXPECT_TRUE(ParseArgs({"--help"}).help);
}

// Sets only what identifies the battle. The outcome and figures keep their defaults, which the
// report tests use as a battle without a result.
LabRow Row(int32_t level, int32_t tank, uint64_t seed) {
  LabRow row;
  row.level = level;
  row.tank = tank;
  row.seed = seed;
  return row;
}

TEST(LabRowTest, TheBattlesResultLineFillsItsRow) {
  LabBattle::Result result;
  result.level = 4;
  result.tank = 8;
  result.seed = 77;
  result.won = true;
  // 31.5 and the 0.25 below are exact in binary, so they survive the way from float through text
  // to double unchanged.
  result.seconds = 31.5f;
  result.kills = 5;
  result.rocketsFired = 9;
  result.cratesPicked = 2;
  result.rocketsPicked = 10;
  result.healthLeft = 0.25f;
  result.coins = 175;
  result.xp = 50;
  // The row must already name the same level, tank and seed, because a line that names another
  // battle is refused.
  LabRow row = Row(4, 8, 77);
  ASSERT_TRUE(row.ReadResultLine(result.Line())) << result.Line();
  EXPECT_EQ(row.outcome, "won");
  EXPECT_DOUBLE_EQ(row.seconds, 31.5);
  EXPECT_EQ(row.kills, 5);
  EXPECT_EQ(row.rocketsFired, 9);
  EXPECT_EQ(row.cratesPicked, 2);
  EXPECT_EQ(row.rocketsPicked, 10);
  EXPECT_DOUBLE_EQ(row.healthLeft, 0.25);
  EXPECT_EQ(row.coins, 175);
  EXPECT_EQ(row.xp, 50);
  // The run number and the recording are not taken from the result line, so they are set by hand
  // before the CSV line is checked.
  row.run = 2;
  row.recording = "runs/l04-t08-r02/battle.rec";
  EXPECT_EQ(row.CsvLine(), "4,8,2,77,won,31.5,5,9,2,10,0.25,175,50,runs/l04-t08-r02/battle.rec");
}

TEST(LabRowTest, LinesOfAnotherBattleOrHalfALineAreNotTaken) {
  const std::string good =
      "lab-result level=1 tank=2 seed=3 outcome=lost seconds=60 kills=1 rockets_fired=4 crates_picked=0 "
      "rockets_picked=0 "
      "health_left=0 coins=0 xp=10";
  // Each line spoils the good one in a single way. The first 32 characters of it end with the seed
  // and the first 45 with the outcome, so substr(32) and substr(45) append the untouched rest; a
  // change to the start of the good line moves both numbers.
  const std::string others[] = {
      "[info] " + good,                                      // the log's copy of it
      "lab-result level=1 tank=2 seed=4" + good.substr(32),  // another seed
      "lab-result level=1 tank=2 seed=3 outcome=lost",       // cut short
      "lab-result level=1 tank=2 seed=3 outcome=draw" + good.substr(45),
      "lab-result level=1 tank=2 seed=3 outcome=lost seconds=x kills=1 rockets_fired=4 crates_picked=0 "
      "rockets_picked=0 "
      "health_left=0 coins=0 xp=10",
  };
  for (const std::string& line : others) {
    LabRow row = Row(1, 2, 3);
    EXPECT_FALSE(row.ReadResultLine(line)) << line;
    EXPECT_EQ(row.outcome, "error") << line;
  }
  // The unspoiled line is accepted, which shows that the refusals above come from the changes and
  // not from the row.
  LabRow row = Row(1, 2, 3);
  EXPECT_TRUE(row.ReadResultLine(good));
  EXPECT_EQ(row.outcome, "lost");
}

LabRow Played(int32_t level, int32_t tank, bool won, double seconds, int32_t coins, int32_t xp) {
  LabRow row = Row(level, tank, 1);
  row.outcome = won ? "won" : "lost";
  row.seconds = seconds;
  row.coins = coins;
  row.xp = xp;
  return row;
}

TEST(LabReportTest, CellsAndTheProgressionPath) {
  // Level 1 always won; level 2 won one run in two (a loss pays nothing); level 3 never; a battle
  // without a result counts nowhere.
  std::vector<LabRow> rows = {Played(1, 1, true, 20, 100, 30), Played(1, 1, true, 40, 100, 30),
                              Played(2, 1, true, 50, 200, 40), Played(2, 1, false, 90, 0, 10),
                              Played(3, 1, false, 60, 0, 10),  Row(3, 1, 1)};
  std::vector<LabCell> cells = LabReport::Cells(rows);
  // Six rows make three cells, one for each level, since they share a tank.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].runs, 2);
  // The mean of the two wins, (20 + 40) / 2.
  EXPECT_DOUBLE_EQ(cells[0].winSeconds, 30);
  EXPECT_DOUBLE_EQ(cells[1].winRate(), 0.5);
  // Coins are averaged over wins and losses alike: (200 + 0) / 2.
  EXPECT_DOUBLE_EQ(cells[1].coins(), 100);
  EXPECT_EQ(cells[2].runs, 1);
  EXPECT_EQ(cells[2].wins, 0);

  std::vector<ProgressStep> path = LabReport::Path(cells, 1);
  ASSERT_EQ(path.size(), 2u);            // stuck at level 3
  // A level costs one battle divided by its win rate: 1 / 1 + 1 / 0.5 = 3. Coins follow as 1 x 100
  // + 2 x 100 = 300, and xp as 1 x 30 + 2 x 25 = 80.
  EXPECT_DOUBLE_EQ(path[1].battles, 3);  // one battle of level 1, two of level 2
  EXPECT_DOUBLE_EQ(path[1].coins, 300);
  EXPECT_DOUBLE_EQ(path[1].xp, 80);

  // The last argument picks what the prices are compared with: coins when false, xp when true. The
  // path earns 300 coins, so 301 is never reached and its battles stay empty.
  std::vector<ProgressMark> marks =
      LabReport::Marks(path, {{"free", 0}, {"cheap", 100}, {"dear", 250}, {"out of reach", 301}}, false);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].battles, 0);
  EXPECT_EQ(marks[1].battles, 1);
  EXPECT_EQ(marks[2].battles, 3);
  EXPECT_FALSE(marks[3].battles);
  // Marks fall at the end of a level. Level 1 gives 30 xp, so 31 waits for the end of level 2 at
  // battle 3, although a second battle would bring the average to 55.
  EXPECT_EQ(LabReport::Marks(path, {{"rank 2", 31}}, true)[0].battles, 3);
}

TEST(LabReportTest, ThePathStopsOnlyAtALevelNoRunWon) {
  // A lab of the first levels only, all won, is no dead end: the levels it did not play say
  // nothing about the tank.
  struct Case {
    const char* what;
    std::vector<LabRow> rows;
    // The level where tank 1 is stuck, or nothing when its path goes on to the last level played.
    std::optional<int32_t> stuck;
  };
  const std::vector<Case> cases = {
      {"levels 1-3 all won",
       {Played(1, 1, true, 20, 100, 30), Played(2, 1, true, 20, 100, 30), Played(3, 1, true, 20, 100, 30)},
       std::nullopt},
      {"level 2 never won",
       {Played(1, 1, true, 20, 100, 30), Played(2, 1, false, 20, 0, 10), Played(3, 1, true, 20, 100, 30)},
       2},
      {"level 1 never won", {Played(1, 1, false, 20, 0, 10), Played(2, 1, true, 20, 100, 30)}, 1},
      {"only another tank stuck", {Played(1, 1, true, 20, 100, 30), Played(1, 8, false, 20, 0, 10)}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LabReport::StuckAt(LabReport::Cells(c.rows), 1), c.stuck) << c.what;
    // A new folder for each case, so the page read below cannot be one left by the case before.
    testing::TempDir dir;
    std::string why;
    ASSERT_TRUE(LabReport::Write(c.rows, dir.path().string(), "treadfire", why)) << c.what << ": " << why;
    std::ifstream page(dir.path() / "report" / "index.html");
    std::stringstream html;
    html << page.rdbuf();
    // When no stop is expected, only the start of the sentence is searched for, so a stop reported
    // at any level fails the case.
    std::string said =
        c.stuck ? "The path stops at level " + std::to_string(*c.stuck) + ": no run of it was won." : "The path stops";
    EXPECT_EQ(html.str().find(said) != std::string::npos, c.stuck.has_value()) << c.what;
  }
}

TEST(LabReportTest, LostRunsAreTheBattlesLostNotThoseWithoutAResult) {
  std::vector<LabRow> rows = {Played(1, 1, true, 20, 100, 30), Row(2, 1, 1), Played(3, 1, false, 30, 0, 10)};
  testing::TempDir dir;
  std::string why;
  ASSERT_TRUE(LabReport::Write(rows, dir.path().string(), "treadfire", why)) << why;
  std::ifstream page(dir.path() / "report" / "index.html");
  std::stringstream html;
  html << page.rdbuf();
  size_t from = html.str().find("<h3>Lost runs</h3>");
  size_t to = html.str().find("<h3>Slowest wins</h3>");
  // Both headings must be found before the text between them is cut out: substr throws when its
  // start is npos. The cut also relies on the lost runs coming before the slowest wins on the
  // page.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string lost = html.str().substr(from, to - from);
  EXPECT_NE(lost.find("<tr><td>3</td><td>1</td>"), std::string::npos) << lost;
  EXPECT_EQ(lost.find("<tr><td>2</td>"), std::string::npos) << lost;
}

TEST(LabReportTest, PlotsAreDrawnInAReportFolderGivenFromWhereTheLabRuns) {
  // The lab's own default --out is relative ("./balance"); its plots belong in it all the same.
  testing::TempDir dir;
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::string why;
  bool written = LabReport::Write({Played(1, 1, true, 20, 100000, 100000), Played(2, 1, false, 30, 0, 10)}, "balance",
                                  "treadfire", why);
  // Restored before the assertion, because a failed ASSERT returns at once and would leave later
  // tests running in a folder that is about to be removed.
  std::filesystem::current_path(here);
  ASSERT_TRUE(written) << why;
  for (const char* plot :
       {"winrate.png", "time.png", "coins.png", "xp.png", "progression_tanks.png", "progression_ranks.png"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "balance" / "report" / plot)) << plot;
  }
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LabPoolTest, EachJobEndsWithItsStatusAndItsOutputInItsFile) {
  // A program that cannot be started leaves the reason where the lab sends the operator to look.
  testing::TempDir dir;
  std::vector<LabJob> jobs = {
      {{"/bin/sh", "-c", "echo played; echo oops >&2; exit 3"}, (dir.path() / "ran.log").string()},
      {{(dir.path() / "no-such-game").string()}, (dir.path() / "missing.log").string()},
      {{"/bin/sh", "-c", "exit 0"}, (dir.path() / "quiet.log").string()},
  };
  // With two jobs running side by side the order of finishing is not fixed, so statuses are keyed
  // by job index. The callback writes the map without a lock and so relies on Run making its calls
  // one at a time.
  std::map<size_t, int> statuses;
  LabPool(2).Run(jobs, [&](size_t index, int status) { statuses[index] = status; });
  EXPECT_EQ(statuses, (std::map<size_t, int>{{0, 3}, {1, -1}, {2, 0}}));
  // Both output streams of the command land in the one file, in the order they were written.
  EXPECT_EQ(FileText(dir.path() / "ran.log"), "played\noops\n");
  EXPECT_EQ(FileText(dir.path() / "missing.log"),
            "cannot start " + (dir.path() / "no-such-game").string() + ": No such file or directory\n");
  EXPECT_EQ(FileText(dir.path() / "quiet.log"), "");
}

TEST(ProgressBarTest, TheLineShowsWhatIsDoneAndWhatIsLeft) {
  // With nothing done there is no pace to judge by, so no time left is shown.
  EXPECT_EQ(ProgressBar::Line(0, 4, 0, 0), "[..............................] 0/4 battles, 0 lost, 0:00");
  // The bar has 30 places and rounds down: 1 / 4 of 30 is 7.5, drawn as 7. One battle took 10 s,
  // so the three left are put at 30 s.
  EXPECT_EQ(ProgressBar::Line(1, 4, 1, 10),
            "[#######.......................] 1/4 battles, 1 lost, 0:10, about 0:30 left");
  EXPECT_EQ(ProgressBar::Line(4, 4, 1, 75), "[##############################] 4/4 battles, 1 lost, 1:15");
}

}  // namespace
}  // namespace tf
