#pragma once
// A scriptable web-view activity for tests: every call is recorded as a line ("showExitView <url>
// <package>"), and the test sends the activity's messages, delivered at the next frame's hand-back
// point.

#include <string>
#include <utility>
#include <vector>

#include "platform/webview.h"

namespace tf::testing {

class FakeWebView final : public WebViewActivity {
 public:
  bool showsPages = true;
  bool shareFails = false;  // the share call raises an error
  std::vector<std::string> calls;

  // The activity sends a message to the game.
  void Send(const std::string& message, const std::string& argument) { pending_.emplace_back(message, argument); }
  bool hasReceiver() const { return static_cast<bool>(receiver_); }

  const char* name() const override { return "fake"; }
  bool canShowPages() const override { return showsPages; }
  void SetMessageReceiver(MessageReceiver receiver) override { receiver_ = std::move(receiver); }
  void SetToastObj() override { calls.push_back("SetToastObj"); }
  void ShowToastMessage(const std::string& message) override { calls.push_back("ShowToastMessage " + message); }
  void LoadDummyExitView(const std::string& url) override { calls.push_back("LoadDummyExitView " + url); }
  void LoadDummyMoreGamesView(const std::string& url) override { calls.push_back("LoadDummyMoreGamesView " + url); }
  void showMoreGamesView(const std::string& url, const std::string& pkg) override {
    calls.push_back("showMoreGamesView " + url + " " + pkg);
  }
  void showExitView(const std::string& url, const std::string& pkg) override {
    calls.push_back("showExitView " + url + " " + pkg);
  }
  void hideWebView() override { calls.push_back("hideWebView"); }
  bool FBShare(const std::string& link) override {
    calls.push_back("FBShare " + link);
    return !shareFails;
  }
  void shareIt(int descType) override { calls.push_back("shareIt " + std::to_string(descType)); }
  void OnInput() override {
    std::vector<std::pair<std::string, std::string>> due;
    due.swap(pending_);
    for (auto& [message, argument] : due) {
      if (receiver_) receiver_(message, argument);
    }
  }

 private:
  MessageReceiver receiver_;
  std::vector<std::pair<std::string, std::string>> pending_;
};

}  // namespace tf::testing
