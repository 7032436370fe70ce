#pragma once
// The bridge to the web-view activity that shows the more-games page and the exit page over the
// game, toasts and the share actions; the activity's messages come back here. It lives on a
// long-lived object from start-up on.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace tf {

class WebViewActivity;

class WebViewController : public Component {
 public:
  bool showWebView = false;   // the more-games page is on screen
  bool showExitView = false;  // the exit page is on screen

  static WebViewController* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowToastMsg(const std::string& msg);
  // Preloads the exit and more-games pages once the configuration has named them.
  void LoadDummyUrls();
  void ShowMoreGames();
  // The Back key, when the web pages handle it: hides a page that shows, else shows the exit page.
  void BackPressedAction();
  // True when the configuration names an exit page that can be shown.
  bool HasExitPage() const;
  // Shares the link through the activity; false when nothing was shared (a bad link, a refusal).
  bool FBShare(const std::string& link);
  void ShareIt(int32_t descType);

  // The activity's messages.
  void OpenLink(const std::string& str);
  void ExitApp(const std::string& str);
  void velahideWebView(const std::string& str);

 private:
  // The activity of this controller's engine, or null with a log line on a device without one.
  WebViewActivity* Activity() const;
  static std::string ExitLink();
  static std::string MgLink();
  void OnMessage(const std::string& message, const std::string& argument);
};

}  // namespace tf
