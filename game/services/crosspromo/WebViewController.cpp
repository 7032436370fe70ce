/*
 * Connects the game to the platform's web view: it preloads and shows the more-games and exit
 * pages, shares links, and acts on messages the web view sends back. Awake registers the message
 * receiver and OnDestroy removes it. Two flags, showWebView and showExitView, record which page is
 * up; BackPressedAction reads them to choose its step, and velahideWebView clears them. Page
 * addresses are read from AdManager at each use, so values from a later document take effect.
 */
#include "game/services/crosspromo/WebViewController.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/PromoLinks.h"
#include "platform/device.h"
#include "platform/webview.h"

namespace tf {

WebViewController* WebViewController::instance = ClassWide(instance);

WebViewActivity* WebViewController::Activity() const {
  WebViewActivity* activity = gameObject().engine().Service<WebViewActivity>();
  if (activity == nullptr) Log::Warning("------- no web view on this device");
  return activity;
}

std::string WebViewController::ExitLink() {
  return AdManager::instance != nullptr ? AdManager::instance->ExitLink : "";
}

std::string WebViewController::MgLink() { return AdManager::instance != nullptr ? AdManager::instance->MgLink : ""; }

bool WebViewController::HasExitPage() const {
  // Asks the engine directly instead of through Activity(), so a mere query does not log a warning
  // on a device without a web view.
  WebViewActivity* activity = gameObject().engine().Service<WebViewActivity>();
  return activity != nullptr && activity->canShowPages() && PromoLinks::IsWebLink(ExitLink());
}

void WebViewController::Awake() {
  instance = this;
  WebViewActivity* activity = Activity();
  if (activity == nullptr) return;
  // The callback holds a Ref and tests it at each message, so a message that finds no controller
  // is dropped.
  Ref<WebViewController> self = this;
  activity->SetMessageReceiver([self](const std::string& message, const std::string& argument) {
    if (WebViewController* controller = self.get()) controller->OnMessage(message, argument);
  });
}

void WebViewController::Start() {
  if (WebViewActivity* activity = Activity()) activity->SetToastObj();
}

void WebViewController::OnDestroy() {
  // If a newer controller has already taken over, its receiver and instance pointer must stay in
  // place.
  if (instance != this) return;
  instance = nullptr;
  if (WebViewActivity* activity = gameObject().engine().Service<WebViewActivity>()) {
    activity->SetMessageReceiver(nullptr);
  }
}

void WebViewController::OnMessage(const std::string& message, const std::string& argument) {
  if (message == "OpenLink") {
    OpenLink(argument);
  } else if (message == "ExitApp") {
    ExitApp(argument);
  } else if (message == "velahideWebView") {
    velahideWebView(argument);
  } else {
    Log::Warning("------- web view sent an unknown message; ignored");
  }
}

void WebViewController::ShowToastMsg(const std::string& msg) {
  if (WebViewActivity* activity = Activity()) activity->ShowToastMessage(msg);
}

void WebViewController::LoadDummyUrls() {
  WebViewActivity* activity = Activity();
  if (activity == nullptr) return;
  // Each address is checked on its own, so an unusable exit link does not keep the more-games page
  // from preloading.
  if (PromoLinks::IsWebLink(ExitLink())) activity->LoadDummyExitView(ExitLink());
  if (PromoLinks::IsWebLink(MgLink())) activity->LoadDummyMoreGamesView(MgLink());
}

void WebViewController::ShowMoreGames() {
  Log::Info("------- ShowMoreGames");
  if (!PromoLinks::IsWebLink(MgLink())) {
    Log::Warning("------- no more-games page configured; nothing is shown");
    return;
  }
  WebViewActivity* activity = Activity();
  if (activity == nullptr) return;
  // Where the page opens outside the game (a browser), Back has no page of ours to hide.
  showWebView = activity->canShowPages();
  activity->showMoreGamesView(MgLink(), Device::identifier());
}

void WebViewController::BackPressedAction() {
  WebViewActivity* activity = Activity();
  if (activity == nullptr) return;
  // One press takes one step, with an open more-games page hidden first. From no page, the first
  // press shows the exit page, the second hides it, and a third shows it again. Without a usable
  // exit page, a press with nothing open does nothing.
  if (showWebView) {
    activity->hideWebView();
    showWebView = false;
  } else if (showExitView) {
    activity->hideWebView();
    showExitView = false;
  } else if (HasExitPage()) {
    activity->showExitView(ExitLink(), Device::identifier());
    showExitView = true;
  }
}

bool WebViewController::FBShare(const std::string& link) {
  // This check is wider than IsWebLink: a "market:" link with something after the colon also
  // passes.
  if (!PromoLinks::IsOpenableLink(link)) {
    Log::Warning("------- share link has no scheme, or is a file, script or data link; nothing is shared");
    return false;
  }
  WebViewActivity* activity = Activity();
  if (activity == nullptr) return false;
  if (activity->FBShare(link)) return true;
  Log::Warning("------- the web view refused the share");
  return false;
}

void WebViewController::ShareIt(int32_t descType) {
  if (WebViewActivity* activity = Activity()) activity->shareIt(descType);
}

void WebViewController::OpenLink(const std::string& str) {
  // The argument is a package id, not an address, so a web page can name a listing but cannot have
  // an arbitrary link opened here.
  if (!PromoLinks::IsPackageId(str)) {
    Log::Warning("------- web view asked to open a store listing for a malformed app id; ignored");
    return;
  }
  Device::OpenURL(PromoLinks::StoreListing(str));
}

void WebViewController::ExitApp(const std::string&) {
  Log::Info("------- exit from the web view");
  Device::Quit();
}

void WebViewController::velahideWebView(const std::string&) {
  // Resets the flags without calling hideWebView. If showWebView stayed true, the next Back press
  // would be spent on hiding instead of reaching the exit page.
  showWebView = false;
  showExitView = false;
}

}  // namespace tf
