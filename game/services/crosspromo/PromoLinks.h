#pragma once
// The checks that every link from outside passes before the game uses it. The configuration
// documents and the web-view activity are outside input. Pages shown in the web view must be web
// addresses; links handed to the platform to open may also be store or app links (market:, intent:,
// an app's own scheme), since that is what cross-promotion points at, but never a local file, a
// script or inline data, and never text with spaces or control characters in it.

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
  // A link the platform may open: a scheme (letters first, then letters, digits, '+', '-', '.')
  // and a colon with something after it, no spaces or control characters, and a scheme other than
  // file, javascript, data (or vbscript); http and https links also need a host.
  static bool IsOpenableLink(const std::string& url);
  // Opens a link from outside with the device, or logs why it is refused; true when opened.
  static bool OpenLink(const std::string& url, const std::string& what);
};

}  // namespace tf
