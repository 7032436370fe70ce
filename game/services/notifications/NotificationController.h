#pragma once
// The reward-notification controller of the start-up scene. For now it holds the push-service ids
// that the configuration documents deliver and logs when it would start the push service; the
// scheduling of reminder notifications grows on this class later.

#include <string>

#include "platform/engine.h"

namespace tf {

class NotificationController : public Component {
 public:
  std::string OneSignalAppID;   // push application id, from the configuration documents
  std::string GoogleProjectID;  // sender project id; kept, never handed to the push service

  static NotificationController* instance;

  void Awake() override;
  void OnDestroy() override;

  // Starts the push service with the ids held now; once per run, after the category document.
  void initOneSignalLocally();

  // Times the push service was started in this run (it must be at most once).
  int startCount() const { return startCount_; }

 private:
  int startCount_ = 0;
};

}  // namespace tf
