#pragma once
// The device half of a desktop game: links open with the desktop's opener (the browser for web
// addresses, whatever handles a store or app scheme). The link is handed to the launcher as one
// argument of a spawned process, so no character in it can reach a shell; since the links come
// from downloaded documents, local files, scripts and inline data are never opened.

#include <string>

#include "platform/device.h"

namespace tf {

class DesktopDevice : public DeviceBackend {
 public:
  // `launcher` is the program that opens a link (looked up on PATH); tests point it elsewhere. An
  // empty one opens nothing: the links are only checked and reported (headless runs).
  explicit DesktopDevice(std::string launcher = "xdg-open");
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  void OpenURL(const std::string& url) override;
  void SetFullScreen(bool) override {}  // the window applies it
  void Quit() override {}               // the engine ends the loop

  // True for a link with a scheme (http and https ones with a host) and no spaces or control
  // characters, unless the scheme is file, javascript, data or vbscript.
  static bool IsOpenableLink(const std::string& url);

 private:
  std::string launcher_;
};

}  // namespace tf
