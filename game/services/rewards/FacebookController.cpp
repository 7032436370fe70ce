/*
 * Wraps the FacebookSdk service for start-up, login and sharing. Awake either activates an SDK
 * that is already initialized or starts its initialization, which ends in InitCallback. Each
 * action fetches the service again through Sdk and does nothing when there is none. Login and
 * share results are only logged.
 */
#include "game/services/rewards/FacebookController.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "platform/facebook.h"

namespace tf {

FacebookController* FacebookController::instance = ClassWide(instance);

// Returns null after logging a warning when the engine has no such service, so each caller tests
// the result and need not log again.
FacebookSdk* FacebookController::Sdk() const {
  FacebookSdk* sdk = gameObject().engine().Service<FacebookSdk>();
  if (sdk == nullptr) Log::Warning("------- no social network SDK on this device");
  return sdk;
}

void FacebookController::Awake() {
  instance = this;
  FacebookSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  // An SDK that is already up gets no second Init; the activation is reported here because
  // InitCallback will not run on this path.
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // Initialization can finish later, so the callback goes through a Ref and tests it before
  // calling InitCallback.
  Ref<FacebookController> self = this;
  sdk->Init(
      [self] {
        if (FacebookController* controller = self.get()) controller->InitCallback();
      },
      [](bool isGameShown) {
        Log::Info(std::string("------- social SDK covered the game, shown again: ") + (isGameShown ? "true" : "false"));
      });
}

void FacebookController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FacebookController::InitCallback() {
  FacebookSdk* sdk = Sdk();
  // The callback carries no success flag, so the SDK itself is asked whether initialization worked
  // before the activation is reported.
  if (sdk != nullptr && sdk->IsInitialized()) {
    sdk->ActivateApp();
  } else {
    Log::Error("Failed to Initialize the Facebook SDK");
  }
}

void FacebookController::FBLogIn() {
  FacebookSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  // One button serves both ways: a logged-in player is logged out and the method ends there,
  // without a new login.
  if (sdk->IsLoggedIn()) {
    FBLogOut();
    return;
  }
  sdk->LogInWithReadPermissions(perms, [](const FacebookLoginResult& result) {
    if (result.cancelled) {
      Log::Info("User cancelled login");
    } else if (!result.error.empty()) {
      Log::Warning("------- social login failed: " + result.error);
    } else {
      // The player's id stays out of the log: only that a login went through matters here.
      Log::Info("------- social login went through");
    }
  });
}

void FacebookController::FBLogOut() {
  if (FacebookSdk* sdk = Sdk()) sdk->LogOut();
}

void FacebookController::FBShare() {
  FacebookSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  // A missing AdManager and an empty ShareUrl both end up as an empty link, so the single test
  // below covers the two cases.
  std::string link = AdManager::instance != nullptr ? AdManager::instance->ShareUrl : "";
  if (link.empty()) {
    Log::Warning("------- no share link in this run; nothing is shared");
    return;
  }
  sdk->ShareLink(link, "", "", [](const FacebookShareResult& result) {
    if (result.cancelled) {
      Log::Info("------- share cancelled");
    } else if (!result.error.empty()) {
      Log::Warning("------- share failed: " + result.error);
    } else {
      Log::Info("------- link shared");
    }
  });
}

}  // namespace tf
