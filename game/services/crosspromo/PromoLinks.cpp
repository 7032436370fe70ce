#include "game/services/crosspromo/PromoLinks.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/engine.h"

namespace tf {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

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
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool PromoLinks::IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '.'; });
}

std::string PromoLinks::StoreListing(const std::string& packageId) { return "market://details?id=" + packageId; }

bool PromoLinks::OpenWebLink(const std::string& url, const std::string& what) {
  if (!IsWebLink(url)) {
    Log::Warning("------- " + what + ": not a web address, nothing is opened");
    return false;
  }
  Device::OpenURL(url);
  return true;
}

}  // namespace tf
