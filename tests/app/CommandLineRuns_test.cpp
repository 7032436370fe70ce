// The command line of repeatable runs: seeds, recordings, replays and lab battles.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace tf {
namespace {

// Checks how CommandLine::Parse reads the options that make a run repeatable, and which values and
// combinations it refuses. ParseArgs puts a program name in front of the given words and hands
// Parse a C-style argv; the tests then compare fields of the result, or its error text. The argv
// pointers lead into the local copy of the strings, which lives until Parse has returned.
CommandLine ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "treadfire");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineRunsTest, SeedRecordReplayAndBattle) {
  CommandLine cl =
      ParseArgs({"--headless", "--seed", "18446744073709551615", "--record", "r.rec", "--battle", "20:15"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  // The largest unsigned 64-bit number, 2^64 - 1: a seed read through a signed or narrower type
  // would not survive.
  EXPECT_EQ(cl.seed, 18446744073709551615ull);
  EXPECT_EQ(cl.record, "r.rec");
  // The checks below read through the optional, so an empty one has to end the test here.
  ASSERT_TRUE(cl.battle);
  EXPECT_EQ(cl.battle->level, 20);
  EXPECT_EQ(cl.battle->tank, 15);
  EXPECT_FALSE(ParseArgs({}).seed);  // drawn afresh at start
  EXPECT_EQ(ParseArgs({"--replay", "r.rec"}).replay, "r.rec");
}

TEST(CommandLineRunsTest, WrongValuesAndClashesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--seed", "-1"}, "--seed takes a whole number, not \"-1\""},
      {{"--seed", "12x"}, "--seed takes a whole number, not \"12x\""},
      {{"--seed"}, "--seed needs a seed (a whole number)"},
      {{"--battle", "3"}, "--battle takes LEVEL:TANK (level 1-20, tank 1-15), not \"3\""},
      {{"--battle", "21:1"}, "--battle takes LEVEL:TANK (level 1-20, tank 1-15), not \"21:1\""},
      {{"--battle", "1:0"}, "--battle takes LEVEL:TANK (level 1-20, tank 1-15), not \"1:0\""},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot go together"},
      {{"--replay", "b", "--seed", "4"}, "--replay takes its seed from the recording, not --seed"},
      {{"--replay", "b", "--script", "s"}, "--replay plays the recorded inputs, not a --script"},
  };
  // The first word labels a failing case, so args must not be empty.
  for (const Case& c : cases) EXPECT_EQ(ParseArgs(c.args).error, c.error) << c.args[0];
}

}  // namespace
}  // namespace tf
