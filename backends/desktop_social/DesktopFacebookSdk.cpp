/*
 * Answers the game's social calls locally: starting succeeds, a login comes back cancelled, and
 * sharing opens the link through Device. Callbacks wait in pending_ until OnInput drains it, so
 * they never run inside the call that passed them.
 */
#include "backends/desktop_social/DesktopFacebookSdk.h"

#include <utility>

#include "platform/device.h"
#include "platform/event_queue.h"

namespace tf {
namespace {

class DesktopFacebookSdk final : public FacebookSdk {
 public:
  const char* name() const override { return "desktop stand-in"; }
  bool IsInitialized() const override { return initialized_; }

  void Init(std::function<void()> onInit, std::function<void(bool)>) override {
    HandBack([this, onInit = std::move(onInit)] {
      // Set before the callback, so IsInitialized() is already true inside onInit. Until the drain
      // it stays false.
      initialized_ = true;
      if (onInit) onInit();
    });
  }

  void ActivateApp() override { Log::Info("social (desktop stand-in): app activation noted"); }
  bool IsLoggedIn() const override { return false; }

  void LogInWithReadPermissions(const std::vector<std::string>&,
                                std::function<void(const FacebookLoginResult&)> onResult) override {
    HandBack([onResult = std::move(onResult)] {
      if (onResult) onResult(FacebookLoginResult{.cancelled = true, .error = "", .userId = ""});
    });
  }

  void LogOut() override {}

  void ShareLink(const std::string& url, const std::string&, const std::string&,
                 std::function<void(const FacebookShareResult&)> onResult) override {
    // The link comes from the downloaded configuration: only a web address is handed to the browser.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (web) Device::OpenURL(url);
    HandBack([onResult = std::move(onResult), web] {
      if (!onResult) return;
      // A refused link is reported as an error, not as cancelled, so the caller can tell it from a
      // player backing out.
      onResult(FacebookShareResult{.cancelled = false, .error = web ? "" : "not a web address", .postId = ""});
    });
  }

  // The hand-back point: answers asked for since the last frame run here.
  void OnInput() override { pending_.Drain(); }

 private:
  void HandBack(std::function<void()> answer) { pending_.Post(std::move(answer)); }

  bool initialized_ = false;
  EventQueue pending_;
};

}  // namespace

std::unique_ptr<FacebookSdk> MakeDesktopFacebookSdk() { return std::make_unique<DesktopFacebookSdk>(); }

}  // namespace tf
