/*
 * Picks the data directory by trying its sources in order and stopping at the first usable one. It
 * only reads the environment and the password database, so a later change to either can alter the
 * result.
 */
#include "backends/prefs_sqlite/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tf {

namespace {

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A missing entry also returns 0, but with a null result, so both are checked; failing that, the
  // current directory is used.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
      *result->pw_dir) {
    return result->pw_dir;
  }
  return ".";
}

}  // namespace

std::filesystem::path ResolveDataDirectory(std::optional<std::string> cliDir) {
  if (cliDir && !cliDir->empty()) return std::filesystem::path(*cliDir);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "treadfire";
  }
  return std::filesystem::path(HomeDirectory()) / ".local" / "share" / "treadfire";
}

}  // namespace tf
