#pragma once
// A desktop has no web-view activity: the stand-in opens the more-games page and shared links in
// the system browser (through the device's open-URL, never a shell; http and https only) and writes
// toasts to the log. It cannot show pages over the game, so the Back key stays with the game's own
// exit pop-up; a hide request only reports the page hidden, as the activity would.

#include <memory>

#include "platform/webview.h"

namespace tf {

std::unique_ptr<WebViewActivity> MakeDesktopWebView();

}  // namespace tf
