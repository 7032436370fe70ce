#pragma once
// Starts the social network's SDK with the game and reports the app's activation; logs the player
// in or out and shares the game's link when a button asks for it. Pays nothing itself.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

class FacebookSdk;

class FacebookController : public Component {
 public:
  std::vector<std::string> perms{"public_profile", "email"};  // read permissions asked at login

  static FacebookController* instance;

  void Awake() override;
  void OnDestroy() override;

  // Logs out a player who is logged in, else logs in with the read permissions.
  void FBLogIn();
  void FBLogOut();
  // Shares the game's link with an empty title and description.
  void FBShare();

 private:
  FacebookSdk* Sdk() const;
  void InitCallback();
};

}  // namespace tf
