// Feeds arbitrary text to every reader of the tuning files under content/data (services, ads,
// rewards, levels, tanks, the garage list): a bad line is logged and keeps its default, whatever
// arrives. Run: tuning_fuzz fuzz/corpus/tuning
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/scenes/AdsTuning.h"
#include "content/scenes/RewardsTuning.h"
#include "content/scenes/ServicesTuning.h"
#include "game/battle/LevelCatalogue.h"
#include "game/battle/TankModels.h"
#include "game/frontend/GarageTanks.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (tf::Log::SetEcho(false), true);
  (void)quiet;
  tf::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  tf::ServicesTuning::Parse(text, "fuzz");
  tf::AdsTuning::Parse(text, "fuzz");
  tf::RewardsTuning::Parse(text, "fuzz");
  tf::LevelCatalogue::Parse(text, "fuzz");
  tf::TankModels::Parse(text, "fuzz");
  tf::GarageTanks::Parse(text, 15, "fuzz");
  return 0;
}
