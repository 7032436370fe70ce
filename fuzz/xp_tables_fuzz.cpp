// Feeds arbitrary text to the readers of the XP table, the rank titles and the rank rewards: a
// bad table is logged and falls back, never a crash. Run: xp_tables_fuzz fuzz/corpus/xp_tables
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/progression/RankRewardTable.h"
#include "game/progression/RankTitles.h"
#include "game/progression/XpTable.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (tf::Log::SetEcho(false), true);
  (void)quiet;
  tf::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  tf::XpTable::Parse(text, "fuzz");
  tf::RankTitles::Parse(text, "fuzz");
  tf::RankRewardTable::Parse(text, "fuzz");
  return 0;
}
