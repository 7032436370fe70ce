/*
 * Watches for the Escape key each frame and decides whether the native pop-up or the web view
 * answers it. Offline with no web page showing, the key toggles the pop-up. Otherwise an open
 * pop-up is closed first, then the web view gets the key, and the pop-up opens only if the web
 * view has nothing to show or hide. isNativeExtiOpened carries the state between presses.
 */
#include "game/frontend/ExitPopUp.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/startup/PageSlideIn.h"
#include "platform/device.h"
#include "platform/input.h"

namespace tf {

ExitPopUp* ExitPopUp::instance = ClassWide(instance);

void ExitPopUp::Awake() {
  instance = this;
  isNativeExtiOpened = false;
  // Hides the pop-up to match the flag, in case the scene starts with it showing.
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
}

void ExitPopUp::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ExitPopUp::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) BackPressed();
}

// A web page still showing counts even offline, so the key goes to it before the pop-up can open.
bool ExitPopUp::WebPagesTakeTheKey() {
  bool online = AdManager::instance != nullptr && AdManager::instance->isWifi_OR_Data_Availble();
  WebViewController* web = WebViewController::instance;
  return online || (web != nullptr && (web->showWebView || web->showExitView));
}

void ExitPopUp::BackPressed() {
  if (!WebPagesTakeTheKey()) {
    ToggleNative();
    return;
  }
  if (isNativeExtiOpened) {
    CloseNative();
  } else if (WebViewController* web = WebViewController::instance;
             web != nullptr && (web->showWebView || web->showExitView || web->HasExitPage())) {
    // A web page on screen is hidden by the key even without an exit page of its own.
    web->BackPressedAction();
  } else {
    OpenNative();
  }
}

void ExitPopUp::ToggleNative() {
  if (isNativeExtiOpened) {
    CloseNative();
  } else {
    OpenNative();
  }
}

void ExitPopUp::OpenNative() {
  if (ExitInNoNet) ExitInNoNet->SetActive(true);
  if (PopUp) SlideInPage(*PopUp);
  if (YesBtn) GrowInCloseButton(*YesBtn, kYesDelay, kButtonSeconds);
  if (NoBtn) GrowInCloseButton(*NoBtn, kNoDelay, kButtonSeconds);
  isNativeExtiOpened = true;
}

void ExitPopUp::CloseNative() {
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() { Device::Quit(); }

void ExitPopUp::NoClick() { CloseNative(); }

}  // namespace tf
