// Service settings for one run: the data directory's settings file and --set go over the tuning
// files, the last one given wins, and a bad override is logged where it was given and changes
// nothing.
#include "content/tuning/SettingOverrides.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/tuning/AdsTuning.h"
#include "content/tuning/ServicesTuning.h"
#include "game/GameClassState.h"
#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Checks how overrides given in a settings file or through Add reach the values that the tuning
// classes load. Each test first feeds SettingOverrides, then calls Load on a tuning class and
// compares the result, the log or both. The overrides are reached through static calls and so are
// shared by the whole process, which is why state is reset before each test and again after it.
// Settings files live in a temporary directory that is removed with the test.
class SettingOverridesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    ResetGameClassState();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("treadfire-overrides-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ResetGameClassState();
    fs::remove_all(dir_);
  }

  fs::path WriteSettings(const std::string& text) {
    fs::path path = dir_ / SettingOverrides::kFileName;
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // caller loads the path.
    std::ofstream(path) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(SettingOverridesTest, TheSettingsFileAndThenTheCommandLineGoOverTheTuningFiles) {
  SettingOverrides::LoadFile(
      WriteSettings("# staging\nservices.DocumentServerUrl = http://127.0.0.1:9\n\n"
                    "ads.RateCoins = 5\n"));
  // Add returns an error text or nothing, so false means accepted. This address comes after the
  // file's port 9 one and must replace it.
  ASSERT_FALSE(SettingOverrides::Add("services.DocumentServerUrl=http://127.0.0.1:8080", "--set"));
  ASSERT_FALSE(SettingOverrides::Add("services.CommonDocumentServerUrl = http://127.0.0.1:8080/", "--set"));

  ServicesTuning services = ServicesTuning::Load();
  EXPECT_EQ(services.DocumentServerUrl, "http://127.0.0.1:8080");
  // The override ends in a slash and the path still has just one after the port.
  EXPECT_EQ(services.AllCommonUrl(), "http://127.0.0.1:8080/ads2018/allcomman.xml");
  EXPECT_EQ(services.WelcomeGiftReward, 500) << "what no override names stays as the file has it";
  AdsTuning ads = AdsTuning::Load();
  EXPECT_EQ(ads.RateCoins, 5);
  EXPECT_EQ(ads.ShareCoins, 100);
  EXPECT_FALSE(Log::Contains("is ignored"));
}

TEST_F(SettingOverridesTest, AMalformedAssignmentIsRefusedWithItsReason) {
  struct Case {
    const char* assignment;
    const char* reason;
  };
  // The rows lack, in turn, the equals sign, the dot, the file part and the name; the last is well
  // formed but names no tuning file.
  const Case cases[] = {
      {"services.DocumentServerUrl", "not file.Name=value"},
      {"DocumentServerUrl=http://x", "not file.Name"},
      {".DocumentServerUrl=http://x", "not file.Name"},
      {"services.=http://x", "not file.Name"},
      {"levels.Target=3", "not a tuning file"},
  };
  for (const Case& c : cases) {
    auto error = SettingOverrides::Add(c.assignment, "--set");
    ASSERT_TRUE(error) << c.assignment;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
  }
  EXPECT_TRUE(SettingOverrides::empty());
}

TEST_F(SettingOverridesTest, ABadValueOrNameIsLoggedWhereItWasGivenAndTheFilesValueHolds) {
  SettingOverrides::LoadFile(WriteSettings("ads.RateCoins = -5\nno assignment here\nads.Colour = red\n"));
  // Add accepts this although "lots" is no number: the value is not judged here, so the log is
  // checked only after both Load calls below.
  ASSERT_FALSE(SettingOverrides::Add("services.WelcomeGiftReward=lots", "--set"));
  EXPECT_EQ(AdsTuning::Load().RateCoins, 100);
  EXPECT_EQ(ServicesTuning::Load().WelcomeGiftReward, 500);
  std::string file = (dir_ / SettingOverrides::kFileName).string();
  EXPECT_TRUE(Log::Contains(file + ":1: RateCoins is not a whole number of coins; the override is ignored"));
  EXPECT_TRUE(Log::Contains(file + ":2: \"no assignment here\" is not file.Name=value"));
  EXPECT_TRUE(Log::Contains(file + ":3: unknown setting \"Colour\"; the override is ignored"));
  EXPECT_TRUE(Log::Contains("--set: WelcomeGiftReward is not a whole number; the override is ignored"));
}

TEST_F(SettingOverridesTest, WithoutASettingsFileNothingIsOverridden) {
  // The "absent" directory is never created, so the path fails at its parent as well as at the
  // file.
  SettingOverrides::LoadFile(dir_ / "absent" / SettingOverrides::kFileName);
  EXPECT_TRUE(SettingOverrides::empty());
  EXPECT_EQ(ServicesTuning::Load().DocumentServerUrl, "https://config.treadfire.example");
}

}  // namespace
}  // namespace tf
