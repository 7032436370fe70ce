#pragma once
// A desktop has no ad networks. The stand-in keeps the game's flow as a player would meet it on a
// phone with ads always in stock: every load succeeds at once, an interstitial "shows" as a log
// line and closes, and a rewarded video counts as watched to its reward, so the battle's continue
// and the coin videos work. Nothing is drawn and no ad is fetched. Every event reaches the game on
// the next frame, through the networks' event queue, as the real libraries' events would.

#include <memory>

#include "platform/ads.h"

namespace tf {

std::unique_ptr<AdNetworks> MakeDesktopAdNetworks();

}  // namespace tf
