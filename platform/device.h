#pragma once
// Device services: screen sleep, full screen, network reachability, links, quitting, the package id.

#include <memory>
#include <string>
#include <vector>

namespace tf {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device-specific half. The desktop backend opens links in the browser without a shell; the null
// backend (headless, tests) only records them.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void SetFullScreen(bool fullScreen) = 0;
  virtual void Quit() = 0;
};

// The open window, which the full-screen switch drives; it registers itself while it is open.
class FullScreenWindow {
 public:
  virtual ~FullScreenWindow() = default;
  virtual void ApplyFullScreen(bool fullScreen) = 0;
};

class Device {
 public:
  static constexpr int kNeverSleep = -1;

  static void SetSleepTimeout(int seconds);
  static int sleepTimeout();
  static void SetFullScreen(bool fullScreen);
  static bool fullScreen();
  static NetworkReachability internetReachability();
  static void SetNetworkReachable(bool reachable);  // scenario `network on|off`, tests
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static void Quit();
  static bool quitRequested();
  static std::string identifier();  // the application's package identifier

  static void SetBackend(DeviceBackend* backend);             // null: record only
  static void SetFullScreenWindow(FullScreenWindow* window);  // null: no window
  static void Reset();
};

}  // namespace tf
