#include "game/progression/mrk_XPFeedManager.h"

namespace tf {

void mrk_XPFeedManager::CreateXPText(const std::string& text, Transform& location) {
  lastText_ = text;
  ++textCount_;
  Log::Info("---- XP text " + text + " at " + location.gameObject().name() + " (XP display not in yet)");
}

void mrk_XPFeedManager::ResetClassState() {
  lastText_.clear();
  textCount_ = 0;
}

}  // namespace tf
