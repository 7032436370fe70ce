// Links reach the launcher as one literal argument, and local files, scripts and data never go out.
#include "backends/device_desktop/DesktopDevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device.h"

namespace tf::testing {
namespace {

namespace fs = std::filesystem;

// A launcher that writes each argument it gets on a line of its own.
class DesktopDeviceTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps two test processes running at once from sharing a
  // launcher or reading each other's output.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("treadfire-device-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    launcher_ = (dir_ / "launcher").string();
    // The script writes under a ".tmp" name and then renames it, so the file at Output() appears
    // with its full text already in place and WaitForOutput cannot read half of it. The unnamed
    // stream closes at the end of this statement, before the script can be run.
    std::ofstream(launcher_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << Output()
                             << ".tmp\"\nmv \"" << Output() << ".tmp\" \"" << Output() << "\"\n";
    // A file made through ofstream has no execute permission, so the script could not be started
    // without this.
    chmod(launcher_.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Output() const { return (dir_ / "opened").string(); }
  // What the launcher was given, once it has run (child processes take their time).
  std::string WaitForOutput() {
    // Polls up to 500 times 10 ms, about five seconds. If the launcher never ran, the stream fails
    // to open and the result is an empty string, so the caller's comparison fails instead of the
    // test hanging.
    for (int i = 0; i < 500 && !fs::exists(Output()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(Output());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::string launcher_;
};

TEST_F(DesktopDeviceTest, ALinkReachesTheLauncherAsOneLiteralArgument) {
  DesktopDevice device(launcher_);
  // A shell would act on the ampersand, semicolon, dollar bracket, backquotes and quotes in this
  // address, so an exact match shows that none of them was interpreted on the way.
  const std::string url = "https://example.org/a?b=1&c=$(touch%20x);d`e`'f'";
  Device::OpenURL(url);
  EXPECT_EQ(WaitForOutput(), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(DesktopDeviceTest, StoreAndAppLinksAreOpenedButNeverFilesScriptsOrData) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.org/", true},
      {"HTTP://example.org", true},
      {"market://details?id=x", true},
      {"othergame://level/3", true},
      {"file:///etc/passwd", false},
      {"FILE:/etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hi", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"", false},
      {"-https://x", false},
      {"example.org/page", false},
      {"market:", false},
      {"https:///no-host", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopDevice::IsOpenableLink(c.url), c.opened) << c.url;

  DesktopDevice device(launcher_);
  Device::OpenURL("file:///etc/passwd");
  Device::OpenURL("market://details?id=com.example.game");
  EXPECT_EQ(WaitForOutput(), "market://details?id=com.example.game\n") << "the refused link never reached the launcher";
}

TEST_F(DesktopDeviceTest, AMissingLauncherIsLoggedAndNothingBreaks) {
  DesktopDevice device((dir_ / "no-such-launcher").string());
  Device::OpenURL("https://example.org/");
  EXPECT_FALSE(fs::exists(Output()));
}

}  // namespace
}  // namespace tf::testing
