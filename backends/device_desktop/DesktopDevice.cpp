/*
 * Opens links for the game by starting a launcher program with the link as its argument. OpenURL
 * first checks the link with IsOpenableLink, then reports it, and only then spawns the launcher,
 * whose exit is awaited on a detached thread. The object registers itself as the Device backend
 * for its whole lifetime.
 */
#include "backends/device_desktop/DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/services_log.h"

extern char** environ;

namespace tf {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

DesktopDevice::DesktopDevice(std::string launcher) : launcher_(std::move(launcher)) { Device::SetBackend(this); }

DesktopDevice::~DesktopDevice() { Device::SetBackend(nullptr); }

bool DesktopDevice::IsOpenableLink(const std::string& url) {
  size_t colon = url.find(':');
  // Needs something on both sides of the first colon: ":x" and "mailto:" both fail.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (unsigned char c : url) {
    // Bytes above 0x7f pass, so unescaped UTF-8 is allowed.
    if (c <= ' ' || c == 0x7f) return false;
  }
  // A local file, a script or inline data would run or show something of this machine's own.
  for (const char* refused : {"file:", "javascript:", "data:", "vbscript:"}) {
    if (StartsWithNoCase(url, refused)) return false;
  }
  if (StartsWithNoCase(url, "http:") || StartsWithNoCase(url, "https:")) {
    size_t host = url.find("//", colon);
    return host == colon + 1 && host + 2 < url.size() && url[host + 2] != '/';
  }
  return true;
}

void DesktopDevice::OpenURL(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Warning("open url refused: no scheme, or a file, script or data link");
    return;
  }
  ServicesLog::Report({"link opened", {{"url", url}}, "opened " + url});
  // Comes after the report, so a run without a launcher still records the link.
  if (launcher_.empty()) return;
  // The argument list must end in a null pointer.
  std::vector<char*> argv{launcher_.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Returns the error number itself and does not set errno, hence strerror(error) below.
  int error = posix_spawnp(&pid, launcher_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Error("open url: could not start " + launcher_ + ": " + std::strerror(error));
    return;
  }
  // The launcher hands the link to the browser and ends; reap it off the game thread.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace tf
