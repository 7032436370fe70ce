#pragma once
// The device half of a desktop game: links open in the user's browser. The link is handed to the
// launcher as one argument of a spawned process, so no character in it can reach a shell; only
// web addresses are opened, since the links come from downloaded documents.

#include <string>

#include "platform/device.h"

namespace tf {

class DesktopDevice : public DeviceBackend {
 public:
  // `launcher` is the program that opens a link (looked up on PATH); tests point it elsewhere.
  explicit DesktopDevice(std::string launcher = "xdg-open");
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  void OpenURL(const std::string& url) override;
  void SetFullScreen(bool) override {}  // the window applies it
  void Quit() override {}               // the engine ends the loop

  // True for an http or https address without spaces or control characters.
  static bool IsWebAddress(const std::string& url);

 private:
  std::string launcher_;
};

}  // namespace tf
