#pragma once
// The checks that every link from outside passes before the game opens it. The configuration
// documents and the web-view activity are outside input: only web addresses are opened from them,
// and a store listing only for a well-formed package identifier.

#include <string>

namespace tf {

class PromoLinks {
 public:
  PromoLinks() = delete;

  // An http:// or https:// address with a host and no spaces or control characters.
  static bool IsWebLink(const std::string& url);
  // Letters, digits, '_' and '.', as package identifiers are made; at most 255 characters.
  static bool IsPackageId(const std::string& id);
  // "market://details?id=" + id: the app's listing in the device's app store.
  static std::string StoreListing(const std::string& packageId);
  // Opens a web address from outside with the device, or logs why it is refused; true when opened.
  static bool OpenWebLink(const std::string& url, const std::string& what);
};

}  // namespace tf
