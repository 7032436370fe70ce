// Feeds arbitrary text to every reader of the tuning files under content/data (services, ads,
// rewards, levels, tanks, enemies): a bad line is logged and keeps its default, whatever
// arrives. Run: tuning_fuzz fuzz/corpus/tuning
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/tuning/AdsTuning.h"
#include "content/tuning/EnemyTuning.h"
#include "content/tuning/LevelCatalogue.h"
#include "content/tuning/RewardsTuning.h"
#include "content/tuning/ServicesTuning.h"
#include "content/tuning/TankRecords.h"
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
  tf::TankRecords::Parse(text, "fuzz");
  tf::EnemyTuning::Parse(text, "fuzz");
  return 0;
}
