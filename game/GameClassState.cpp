#include "game/GameClassState.h"

#include <vector>

namespace tf {

namespace {

// Filled while the program starts, by the fields' own definitions; a function's local so that it
// exists before the first of them, whatever the order of the files.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

namespace detail {

void RememberClassWideReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

}  // namespace detail

void ResetGameClassState() {
  for (const auto& reset : Resets()) reset();
}

}  // namespace tf
