// --services-log on the game itself: a headless level won by the autoplay bot leaves the
// level-complete interstitial in the file, as a tool following the file would read it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tf {
namespace {

namespace fs = std::filesystem;

class ServicesLogRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("treadfire-services-run-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& scenario, const std::string& extra) {
    fs::path script = dir_ / "run.scenario";
    std::ofstream(script) << scenario;
    std::string command = std::string("'") + TF_TREADFIRE_BIN + "' --headless --data-dir '" + (dir_ / "data").string() +
                          "' --script '" + script.string() + "' " + extra + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  fs::path dir_;
};

TEST_F(ServicesLogRunTest, AWonLevelLeavesItsInterstitialInTheFile) {
  ASSERT_EQ(Run("frames 1\n", ""), 0);  // the first launch, with its welcome gift
  fs::path log = dir_ / "services.jsonl";
  ASSERT_EQ(Run("wait 8.2\nclick PlayBtn\nwait 1\nclick SelectBtn\nwait 1\nclick playBtn\nwait 2\n"
                "expect-scene InGame\nwait 1.5\nclick NextBtn\nclick PlayBtn\nautoplay on\nwait 60\n"
                "expect-active LevelCompletePage\nwait 3\n",
                "--services-log '" + log.string() + "'"),
            0);
  std::ifstream in(log);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "interstitial shown");
  EXPECT_EQ(lines.back()["network"], "IronSource") << "the first network of the rotation";
}

}  // namespace
}  // namespace tf
