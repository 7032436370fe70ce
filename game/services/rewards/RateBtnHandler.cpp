/*
 * Keeps a rate button in step with the saved rating. Awake reads the saved flag and wires the
 * click only if the game is unrated. While enabled, the handler also listens to RatePage, so a
 * successful rating disables the button through OnRated.
 */
#include "game/services/rewards/RateBtnHandler.h"

#include "game/frontend/RatePage.h"
#include "game/services/ads/AdManager.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace tf {

void RateBtnHandler::Awake() {
  Button* button = GetComponent<Button>();
  if (button == nullptr) return;
  // Only a stored "true" counts as rated; a missing key reads as "false" and leaves the button
  // usable.
  if (PlayerPrefs::GetString(keys::kIsRated, "false") == "true") {
    button->interactable = false;
    return;
  }
  button->interactable = true;
  button->onClick.AddListener([this] { RateClicked(); });
}

void RateBtnHandler::OnEnable() {
  // The zero test prevents a second registration, which would overwrite the id needed to remove
  // the first.
  if (listenerId_ == 0) listenerId_ = RatePage::AddRateSuccessCallBack([this] { OnRated(); });
}

void RateBtnHandler::OnDisable() { StopListening(); }

void RateBtnHandler::OnDestroy() { StopListening(); }

void RateBtnHandler::StopListening() {
  if (listenerId_ == 0) return;
  RatePage::RemoveRateSuccessCallBack(listenerId_);
  // Resetting the id makes a repeat call harmless, as when OnDisable is followed by OnDestroy.
  listenerId_ = 0;
}

void RateBtnHandler::RateClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- RateBtnHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::OnRated() {
  if (Button* button = GetComponent<Button>()) button->interactable = false;
}

}  // namespace tf
