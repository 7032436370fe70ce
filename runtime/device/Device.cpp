// Device services. Without a backend, links and quits are only recorded (headless runs, tests).
#include "platform/device.h"

#include "platform/engine.h"

namespace tf {
namespace {
// The state shared by all the static Device calls. The backend and window are plain pointers that
// nothing here deletes, so whoever registers one must keep it alive or set it back to null first.
struct DeviceState {
  int sleepTimeout = 0;
  bool fullScreen = false;
  bool networkReachable = true;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  DeviceBackend* backend = nullptr;
  FullScreenWindow* window = nullptr;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}
}  // namespace

void Device::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
int Device::sleepTimeout() { return State().sleepTimeout; }

// The value is recorded before it is passed on, so it can be read back with neither a backend nor
// a window. One that is registered later is not told the current value.
void Device::SetFullScreen(bool fullScreen) {
  State().fullScreen = fullScreen;
  if (State().backend) State().backend->SetFullScreen(fullScreen);
  if (State().window) State().window->ApplyFullScreen(fullScreen);
}
bool Device::fullScreen() { return State().fullScreen; }

NetworkReachability Device::internetReachability() {
  return State().networkReachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}
void Device::SetNetworkReachable(bool reachable) { State().networkReachable = reachable; }

void Device::OpenURL(const std::string& url) {
  Log::Info("open url " + url);
  State().openedUrls.push_back(url);
  if (State().backend) State().backend->OpenURL(url);
}
const std::vector<std::string>& Device::openedUrls() { return State().openedUrls; }

// The flag goes up first, so backend code that asks quitRequested() during its Quit call already
// gets true.
void Device::Quit() {
  State().quitRequested = true;
  if (State().backend) State().backend->Quit();
  if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
}
bool Device::quitRequested() { return State().quitRequested; }

std::string Device::identifier() { return "com.treadfire.tankbattle"; }

void Device::SetBackend(DeviceBackend* backend) { State().backend = backend; }
void Device::SetFullScreenWindow(FullScreenWindow* window) { State().window = window; }

// The two registrations are saved and put back because assigning a fresh DeviceState would null
// them. Neither is told that fullScreen fell back to false.
void Device::Reset() {
  DeviceBackend* backend = State().backend;
  FullScreenWindow* window = State().window;
  State() = DeviceState{};
  State().backend = backend;
  State().window = window;
}

}  // namespace tf
