// The treadfire binary in a window: --screenshot FILE --seconds S writes a drawn 1280x720 PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backends/prefs_sqlite/TempDir.h"
#include "backends/render_gl/WindowFixture.h"

namespace tf::testing {
namespace {

// Runs the built treadfire binary as a process of its own and judges it from outside, by its exit
// status and by the PNG it leaves behind. RunTreadfire starts it through the shell and waits for
// it to end; LoadPng decodes the picture, or gives null when the file is missing or empty. Both
// tests skip without a display and keep the saved data, the log and their other files in a
// temporary directory.
std::shared_ptr<Picture> LoadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.empty() ? nullptr : Picture::Decode(bytes, path.string());
}

// The arguments go to the shell unquoted, so a path in them must not contain spaces.
int RunTreadfire(const std::string& arguments, const std::filesystem::path& log) {
  std::string command =
      std::string("SDL_AUDIODRIVER=dummy ") + TF_TREADFIRE_BIN + " " + arguments + " >" + log.string() + " 2>&1";
  int status = std::system(command.c_str());
  // A process ended by a signal has no exit status of its own; -1 keeps that from passing for
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TreadfireWindowTest, ScreenshotAfterTwoSecondsIsADrawnFrame) {
  if (!HasDisplay()) GTEST_SKIP() << "no display; the _xvfb test runs this under a virtual X server";
  TempDir dir;
  std::filesystem::path shot = dir.path() / "startup.png";
  ASSERT_EQ(
      RunTreadfire("--data-dir " + (dir.path() / "data").string() + " --screenshot " + shot.string() + " --seconds 2",
                   dir.path() / "log.txt"),
      0);
  auto picture = LoadPng(shot);
  ASSERT_NE(picture, nullptr) << "no PNG at " << shot;
  EXPECT_EQ(picture->width, 1280);
  EXPECT_EQ(picture->height, 720);
  EXPECT_GT(DistinctColours(*picture), 8u) << "the screenshot is blank";
}

TEST(TreadfireWindowTest, ScriptedPointerClickInTheWindowPaysTheGift) {
  if (!HasDisplay()) GTEST_SKIP() << "no display; the _xvfb test runs this under a virtual X server";
  TempDir dir;
  std::filesystem::path script = dir.path() / "claim.scenario";
  // The claim button sits below the middle of the 1280x720 window; click-at takes the pointer's path.
  std::ofstream(script) << "wait 2\nexpect-active WelcomeGiftPage/ClaimBtn\nclick-at 640 240\n"
                           "frames 2\nexpect-inactive WelcomeGiftPage\n";
  // The exit status carries the script's verdict, and the log is added to the message when it is
  // not 0.
  EXPECT_EQ(RunTreadfire("--data-dir " + (dir.path() / "data").string() + " --script " + script.string(),
                         dir.path() / "log.txt"),
            0)
      << std::ifstream(dir.path() / "log.txt").rdbuf();
}

}  // namespace
}  // namespace tf::testing
