#pragma once
// The social network's SDK as the game uses it: start it and report the app's activation, log in
// with read permissions, log out, share a link. A backend (a desktop stand-in, a scriptable fake in
// tests) is installed as an engine service; without one nothing of it happens and a line is logged.
// Every callback runs on the game thread at a later frame, from the backend's hand-back point.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

struct FacebookLoginResult {
  bool cancelled = false;
  std::string error;   // empty unless the login failed
  std::string userId;  // set after a login that went through
};

struct FacebookShareResult {
  bool cancelled = false;
  std::string error;  // empty unless sharing failed
  std::string postId;
};

class FacebookSdk : public EngineSystem {
 public:
  virtual const char* name() const = 0;
  virtual bool IsInitialized() const = 0;
  // onInit runs once the SDK has tried to start (test IsInitialized then); onHideUnity is told
  // whether the game is shown again after the SDK covered it.
  virtual void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const FacebookLoginResult&)> onResult) = 0;
  virtual void LogOut() = 0;
  virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                         std::function<void(const FacebookShareResult&)> onResult) = 0;
};

}  // namespace tf
