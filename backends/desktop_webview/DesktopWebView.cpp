/*
 * Replaces in-game web pages with the system browser and log lines. The more-games page is opened
 * only if it is a web address. Messages to the game are collected in pending_ by Send and handed
 * to the receiver in OnInput, so hiding the view is reported later, not during the call.
 */
#include "backends/desktop_webview/DesktopWebView.h"

#include <utility>
#include <vector>

#include "platform/device.h"

namespace tf {
namespace {

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test. It is case-sensitive.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

class DesktopWebView final : public WebViewActivity {
 public:
  const char* name() const override { return "desktop stand-in"; }
  bool canShowPages() const override { return false; }
  void SetMessageReceiver(MessageReceiver receiver) override { receiver_ = std::move(receiver); }
  void SetToastObj() override {}
  void ShowToastMessage(const std::string& message) override { Log::Info("toast: " + message); }
  void LoadDummyExitView(const std::string&) override {}
  void LoadDummyMoreGamesView(const std::string&) override {}

  void showMoreGamesView(const std::string& url, const std::string&) override { OpenInBrowser(url); }

  void showExitView(const std::string&, const std::string&) override {
    Log::Info("web view (desktop stand-in): the exit page is the game's own on a desktop");
  }

  // Nothing is on screen to hide, but the message is still sent for game code that waits for it.
  void hideWebView() override { Send("velahideWebView", ""); }
  // A desktop has no social SDK: the shared link (a web page or a store listing) is opened instead.
  bool FBShare(const std::string& link) override {
    Log::Info("web view (desktop stand-in): shared " + link);
    Device::OpenURL(link);
    return true;
  }
  void shareIt(int) override { Log::Info("web view (desktop stand-in): no share sheet on a desktop"); }

  // The hand-back point: messages sent since the last frame are delivered here.
  void OnInput() override {
    std::vector<std::pair<std::string, std::string>> due;
    // Emptied before delivery, so a receiver that calls hideWebView adds to pending_ and not to
    // the list being walked; that message goes out on the next OnInput.
    due.swap(pending_);
    for (auto& [message, argument] : due) {
      // With no receiver set, messages due now are dropped, not kept for later.
      if (receiver_) receiver_(message, argument);
    }
  }

 private:
  static bool OpenInBrowser(const std::string& url) {
    if (!IsWebAddress(url)) {
      Log::Warning("web view (desktop stand-in): only web addresses are opened");
      return false;
    }
    Device::OpenURL(url);
    return true;
  }
  void Send(std::string message, std::string argument) {
    pending_.emplace_back(std::move(message), std::move(argument));
  }

  MessageReceiver receiver_;
  std::vector<std::pair<std::string, std::string>> pending_;
};

}  // namespace

std::unique_ptr<WebViewActivity> MakeDesktopWebView() { return std::make_unique<DesktopWebView>(); }

}  // namespace tf
