/*
 * Checks the order in which ResolveDataDirectory picks a directory: a non-empty command line
 * value, then an absolute XDG_DATA_HOME, then HOME, then a fallback when both variables are unset.
 * Each test sets the variables it depends on through ScopedEnv guards. These change the whole
 * process, so the tests must not run side by side in threads.
 */
#include "backends/prefs_sqlite/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace tf {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before setenv runs, since that call may invalidate the pointer getenv returned. A
    // variable that was unset leaves old_ without a value, unlike one set to "".
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ResolveDataDirectory, CommandLineComesFirst) {
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(ResolveDataDirectory("/some/dir"), "/some/dir");
  EXPECT_EQ(ResolveDataDirectory("relative/dir"), "relative/dir");
}

TEST(ResolveDataDirectory, XdgDataHomeWhenAbsolute) {
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/xdg/data/treadfire");
}

TEST(ResolveDataDirectory, HomeWhenXdgUnsetEmptyOrRelative) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/home/player/.local/share/treadfire");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/home/player/.local/share/treadfire");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/home/player/.local/share/treadfire");
  }
}

TEST(ResolveDataDirectory, EmptyCommandLineValueIsNotGiven) {
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(ResolveDataDirectory(std::string()), "/xdg/data/treadfire");
}

TEST(ResolveDataDirectory, PasswordDatabaseWhenHomeUnset) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  // The home directory depends on the account running the test, so only the tail and absoluteness
  // are checked.
  std::filesystem::path dir = ResolveDataDirectory(std::nullopt);
  EXPECT_EQ(dir.filename(), "treadfire");
  EXPECT_EQ(dir.parent_path().filename(), "share");
  EXPECT_TRUE(dir.is_absolute()) << dir;
}

}  // namespace
}  // namespace tf
