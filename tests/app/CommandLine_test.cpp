// The windowed options of the command line.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf {
namespace {

// Checks the options for windowed, autoplay and operator runs, both the fields they fill and the
// exact error texts. ParseArgs builds an argv with a program name in front and passes it to
// CommandLine::Parse, which reports a problem in the error field of its result, where an empty
// string means success. The tests lean on that: they look at error first, then at the fields.
CommandLine ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "treadfire");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ScreenshotTakesAFileAndGoesWithSeconds) {
  CommandLine cl = ParseArgs({"--screenshot", "/tmp/x.png", "--seconds", "2"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.screenshot, "/tmp/x.png");
  EXPECT_TRUE(cl.secondsGiven);
  EXPECT_FLOAT_EQ(cl.seconds, 2);
  EXPECT_FALSE(cl.headless);

  EXPECT_EQ(ParseArgs({"--screenshot"}).error, "--screenshot needs a PNG file name");
  // The file name is fine here, so the error has to come from the negative seconds.
  EXPECT_FALSE(ParseArgs({"--seconds", "-1", "--screenshot", "a.png"}).error.empty());
}

TEST(CommandLineTest, AutoplayIsAFlagThatGoesWithAnyRun) {
  EXPECT_FALSE(ParseArgs({"--headless"}).autoplay);
  CommandLine cl = ParseArgs({"--headless", "--autoplay", "--seconds", "90"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_TRUE(cl.autoplay);
  EXPECT_TRUE(cl.headless);
  EXPECT_FLOAT_EQ(cl.seconds, 90);
  EXPECT_TRUE(ParseArgs({"--autoplay", "--script", "s.scenario"}).autoplay);
  // The flag takes no value, so the word is reported whole as unknown instead of being read as
  // --autoplay.
  EXPECT_EQ(ParseArgs({"--autoplay=yes"}).error, "unknown argument \"--autoplay=yes\"");
  EXPECT_NE(std::string(CommandLine::Usage()).find("--autoplay"), std::string::npos);
}

TEST(CommandLineTest, TheCampaignLimitsTakeWholeNumbersAndTurnTheBotOn) {
  CommandLine cl = ParseArgs({"--headless", "--autoplay-levels", "20", "--autoplay-tries", "5"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  // --autoplay is not among the arguments: giving a limit is enough to switch the bot on.
  EXPECT_TRUE(cl.autoplay);
  EXPECT_EQ(cl.autoplayLevels, 20);
  EXPECT_EQ(cl.autoplayTries, 5);
  // 0 stands for no limit given. The option itself refuses 0, so the two cannot be confused.
  EXPECT_EQ(ParseArgs({"--autoplay"}).autoplayTries, 0);
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Levels are bounded on both sides, so 21 and -3 fail with the same text as 2.5, which is not
  // whole. For tries, 0 is the value just below the lowest one taken.
  const Case cases[] = {
      {{"--autoplay-tries"}, "--autoplay-tries needs a whole number"},
      {{"--autoplay-tries", "0"}, "--autoplay-tries takes a whole number from 1, not \"0\""},
      {{"--autoplay-levels", "2.5"}, "--autoplay-levels takes a level number from 1 to 20, not \"2.5\""},
      {{"--autoplay-levels", "21"}, "--autoplay-levels takes a level number from 1 to 20, not \"21\""},
      {{"--autoplay-levels", "-3"}, "--autoplay-levels takes a level number from 1 to 20, not \"-3\""},
      // A missing value does not take the next option for it.
      {{"--data-dir", "--autoplay"}, "--data-dir needs a directory before --autoplay"},
      {{"--autoplay-tries", "--headless"}, "--autoplay-tries needs a whole number before --headless"},
      {{"--set", "--dev"}, "--set needs file.Name=value before --dev"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseArgs(c.args).error, c.error);
}

TEST(CommandLineTest, SetIsRepeatableAndKeepsTheOrderGivenAndTheOperatorFlagsTakeTheirValues) {
  CommandLine cl = ParseArgs({"--set", "services.DocumentServerUrl=http://127.0.0.1:8080", "--dev", "--set",
                              "ads.RateCoins = 5", "--services-log", "/tmp/services.jsonl"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  // The two settings are parted by --dev on the command line and must still arrive in the order
  // given, with the spaces around the = kept as typed.
  EXPECT_EQ(cl.settings,
            (std::vector<std::string>{"services.DocumentServerUrl=http://127.0.0.1:8080", "ads.RateCoins = 5"}));
  EXPECT_TRUE(cl.dev);
  EXPECT_EQ(cl.servicesLog, "/tmp/services.jsonl");
  EXPECT_FALSE(ParseArgs({}).dev);
  // A value is there but has no =, which gets its own message; the next check covers a value that
  // is missing altogether.
  EXPECT_EQ(ParseArgs({"--set", "services.DocumentServerUrl"}).error,
            "--set takes file.Name=value, not \"services.DocumentServerUrl\"");
  EXPECT_EQ(ParseArgs({"--set"}).error, "--set needs file.Name=value");
  EXPECT_EQ(ParseArgs({"--services-log"}).error, "--services-log needs a file name");
}

TEST(CommandLineTest, ContentDirTakesAFolder) {
  // The field is empty unless the option is given, so a caller can tell that no folder was named.
  EXPECT_FALSE(ParseArgs({"--headless"}).contentDir);
  CommandLine cl = ParseArgs({"--content-dir", "/opt/tf/content", "--headless"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.contentDir, "/opt/tf/content");
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(ParseArgs({"--content-dir"}).error, "--content-dir needs a directory");
  EXPECT_NE(std::string(CommandLine::Usage()).find("--content-dir"), std::string::npos);
}

}  // namespace
}  // namespace tf
