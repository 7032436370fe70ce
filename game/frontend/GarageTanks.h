#pragma once
// What the garage shows of each tank, read from the tank tuning file "tanks" (one line of key=value
// pairs per tank, in tank-number order, shared with the battle, which reads its own keys): its
// name, price, hull colour and the bars of its detail panel. A tank whose line is missing or lacks a readable name or
// price is logged and falls back to a plain look and a price that grows with its index, so a broken file neither gives
// tanks away nor shifts them out of the order the battle expects.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tf {

struct GarageTank {
  std::string name;
  int32_t price = 0;  // coins
  Color color{0.45f, 0.45f, 0.45f, 1};
  // Detail-panel bars, 0..10.
  int32_t speed = 5;
  int32_t armour = 5;
  int32_t firepower = 5;
};

class GarageTanks {
 public:
  static constexpr const char* kResourcePath = "tanks";
  static constexpr int32_t kFallbackPriceStep = 1000;
  static constexpr int32_t kBarMax = 10;

  // The garage's tanks, index = tank number - 1; at least one, at most `maxTanks`.
  static std::vector<GarageTank> Load(int32_t maxTanks);
  // The same from a text; `source` names it in log lines.
  static std::vector<GarageTank> Parse(const std::string& text, int32_t maxTanks, const std::string& source);
  static GarageTank Fallback(int32_t index);
};

}  // namespace tf
