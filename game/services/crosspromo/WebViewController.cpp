#include "game/services/crosspromo/WebViewController.h"

#include "platform/engine.h"

namespace tf {

void WebViewController::ShowMoreGames() { Log::Info("---- ShowMoreGames: more-games page not connected yet"); }

}  // namespace tf
