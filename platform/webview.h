#pragma once
// The web-view activity that shows web pages over the game (the more-games page, the exit page),
// short toast messages and the share actions. The game calls its operations; the activity answers
// with messages (an operation name and one string argument) that it hands back on the game thread,
// at the backend's hand-back point, to the receiver the game registered. A backend (a desktop
// stand-in, a scriptable fake in tests) is installed as an engine service.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace tf {

class WebViewActivity : public EngineSystem {
 public:
  using MessageReceiver = std::function<void(const std::string& message, const std::string& argument)>;

  virtual const char* name() const = 0;
  // False where pages cannot be shown over the game (a desktop opens them in the browser instead):
  // the game then keeps the Back key for its own exit pop-up.
  virtual bool canShowPages() const = 0;
  // The receiver of the activity's messages; an empty one stops delivery.
  virtual void SetMessageReceiver(MessageReceiver receiver) = 0;

  virtual void SetToastObj() = 0;
  virtual void ShowToastMessage(const std::string& message) = 0;
  // Preloading, so that a later show is quick.
  virtual void LoadDummyExitView(const std::string& url) = 0;
  virtual void LoadDummyMoreGamesView(const std::string& url) = 0;
  virtual void showMoreGamesView(const std::string& url, const std::string& packageId) = 0;
  virtual void showExitView(const std::string& url, const std::string& packageId) = 0;
  // Hides whichever page is showing.
  virtual void hideWebView() = 0;
  // False when the activity refused the share (the call raised an error): nothing was shared.
  virtual bool FBShare(const std::string& link) = 0;
  virtual void shareIt(int descType) = 0;
};

}  // namespace tf
