/*
 * Decides by text alone whether a link or package id may be used, and hands accepted links to the
 * device. OpenLink relies on IsOpenableLink, which takes the scheme from SchemeOf and passes http
 * and https links on to the stricter IsWebLink. No state is kept between calls.
 */
#include "game/services/crosspromo/PromoLinks.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/engine.h"

namespace tf {
namespace {

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiAlnum(char c) { return IsAsciiAlpha(c) || (c >= '0' && c <= '9'); }

bool HasSpaceOrControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes of non-ASCII UTF-8 text are negative and would count as control
    // characters without this cast.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The scheme of a link, lowered; empty when the link does not start with one.
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !IsAsciiAlpha(url[0])) return "";
  for (size_t i = 1; i < colon; i++) {
    char c = url[i];
    if (!IsAsciiAlnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lowered(url.substr(0, colon));
}

}  // namespace

bool PromoLinks::IsWebLink(const std::string& url) {
  size_t schemeEnd = 0;
  if (StartsWith(url, "https://")) {
    schemeEnd = 8;
  } else if (StartsWith(url, "http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  if (url.size() <= schemeEnd || url[schemeEnd] == '/') return false;
  return !HasSpaceOrControl(url);
}

bool PromoLinks::IsOpenableLink(const std::string& url) {
  std::string scheme = SchemeOf(url);
  // A bare "market:" is 7 characters, its scheme 6 plus the colon, so nothing follows and it is
  // refused.
  if (scheme.empty() || HasSpaceOrControl(url) || url.size() == scheme.size() + 1) return false;
  // Local files, scripts and inline data would run or reveal something on the device itself.
  if (scheme == "file" || scheme == "javascript" || scheme == "data" || scheme == "vbscript") return false;
  if (scheme == "http" || scheme == "https")
    return IsWebLink(Lowered(url.substr(0, scheme.size())) + url.substr(scheme.size()));
  return true;
}

bool PromoLinks::IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  // Excluding '&', '?' and '/' keeps an id from adding parameters to the address StoreListing
  // builds.
  return std::all_of(id.begin(), id.end(), [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '.'; });
}

std::string PromoLinks::StoreListing(const std::string& packageId) { return "market://details?id=" + packageId; }

bool PromoLinks::OpenLink(const std::string& url, const std::string& what) {
  if (!IsOpenableLink(url)) {
    Log::Warning("------- " + what +
                 ": not a link the device may open (no scheme, or a file, script or data link), nothing is opened");
    return false;
  }
  Device::OpenURL(url);
  return true;
}

}  // namespace tf
