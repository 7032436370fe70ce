// The game binary takes its per-run service settings from the data directory's settings.txt and
// from --set, the command line last; a malformed --set stops it before anything is opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tf {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  // Stays -1 when the game could not be started or was ended by a signal, so neither expected
  // status, 0 or 2, can match by accident.
  int status = -1;
  std::string output;
};

// Runs the game to its end through the shell. Only the binary's path is quoted here, so callers
// must quote the paths in their arguments; stderr is folded into stdout, so the output holds both.
RunResult RunGame(const std::string& arguments) {
  std::string command = std::string("'") + TF_TREADFIRE_BIN + "' " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), read);
  // The pipe has been read to its end by now, so the game cannot be stuck on a full pipe while
  // pclose waits for it.
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class SettingOverridesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("treadfire-settings-run-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(SettingOverridesRunTest, TheDataDirectorysFileAndThenTheCommandLineAreApplied) {
  std::ofstream(dir_ / "settings.txt") << "# staging\nservices.DocumentServerUrl = http://127.0.0.1:9\n"
                                       << "levels.Target = 3\n";
  RunResult run = RunGame("--headless --seconds 0.1 --data-dir '" + dir_.string() +
                          "' --set services.CommonDocumentServerUrl=http://127.0.0.1:9 --set ads.RateCoins=lots");
  EXPECT_EQ(run.status, 0) << run.output;
  std::string file = (dir_ / "settings.txt").string();
  for (const std::string& line : {
           "setting override from " + file + ":2: services.DocumentServerUrl = http://127.0.0.1:9",
           file + ":3: \"levels\" is not a tuning file (services, ads, rewards or promo); the line is skipped",
           std::string("setting override from --set: services.CommonDocumentServerUrl = http://127.0.0.1:9"),
           std::string("--set: RateCoins is not a whole number of coins; the override is ignored"),
       }) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

TEST_F(SettingOverridesRunTest, AMalformedSetStopsTheGameBeforeItOpensTheDataDirectory) {
  // Named but not created here, so its absence at the end shows that the game stopped before
  // making it.
  fs::path data = dir_ / "data";
  RunResult run = RunGame("--headless --data-dir '" + data.string() + "' --set DocumentServerUrl=http://x");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--set \"DocumentServerUrl\" is not file.Name"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
}  // namespace tf
