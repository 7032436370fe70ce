#pragma once
// A desktop has no social network app: the stand-in starts at once, never logs anyone in (a login
// reports itself cancelled) and shares a link by opening it in the browser.

#include <memory>

#include "platform/facebook.h"

namespace tf {

std::unique_ptr<FacebookSdk> MakeDesktopFacebookSdk();

}  // namespace tf
