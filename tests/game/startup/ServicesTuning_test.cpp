// The services object's tuning file: good lines are taken, bad ones are logged and keep the default.
#include "content/tuning/ServicesTuning.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

TEST(ServicesTuning, ShippedFileGivesTheGiftAndAKnownCategory) {
  ResetProcessState();
  ServicesTuning tuning = ServicesTuning::Load();
  EXPECT_EQ(tuning.WelcomeGiftReward, 500);
  EXPECT_GE(tuning.Game_Category, 0);
  EXPECT_LE(tuning.Game_Category, 7);
  EXPECT_FALSE(tuning.DocumentServerUrl.empty());
  // A rejected line would be logged as keeping its default, so the absence of that word means the
  // shipped file was read without complaint.
  EXPECT_FALSE(Log::Contains("default"));
}

TEST(ServicesTuning, BadLinesAreLoggedWithTheirLineAndKeepTheDefaults) {
  ResetProcessState();
  ServicesTuning defaults;
  ServicesTuning tuning = ServicesTuning::Parse(
      "# comment\n\nGame_Category = seven\nWelcomeGiftReward = 250x\nno equals sign\nColour = red\n"
      "DocumentServerUrl =  https://cfg.example  \n",
      "tuning.txt");
  EXPECT_EQ(tuning.Game_Category, defaults.Game_Category);
  EXPECT_EQ(tuning.WelcomeGiftReward, defaults.WelcomeGiftReward);
  EXPECT_EQ(tuning.DocumentServerUrl, "https://cfg.example");
  for (const char* where : {"tuning.txt:3", "tuning.txt:4", "tuning.txt:5", "tuning.txt:6"}) {
    EXPECT_TRUE(Log::Contains(where)) << where;
  }
}

TEST(ServicesTuning, ValuesOverrideTheDefaults) {
  // Windows line ends and a missing space around the equals sign must not spoil the numbers.
  ServicesTuning tuning = ServicesTuning::Parse("Game_Category=0\r\nWelcomeGiftReward = 1200\r\n", "t");
  EXPECT_EQ(tuning.Game_Category, 0);
  EXPECT_EQ(tuning.WelcomeGiftReward, 1200);
}

}  // namespace
}  // namespace tf
