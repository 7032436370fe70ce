#pragma once
// The game's class-wide fields (instance pointers, run-wide flags, remembered requests). Each is
// defined in its class's .cpp file through ClassWide, which records the field with its
// program-start value right there, so ResetGameClassState puts back every one there is; the
// build's structure check fails on a class-wide field defined without it (or `static inline` in
// the class, where it cannot be recorded).
//
//   Loading* Loading::instance = ClassWide(instance);    // starts null
//   int32_t XpManager::curRank = ClassWide(curRank, 1);  // starts at 1

#include <functional>
#include <utility>

namespace tf {

namespace detail {
void RememberClassWideReset(std::function<void()> reset);
}  // namespace detail

// The start value made from `start` (none: value-initialised), remembered for the reset.
template <typename T, typename... Start>
T ClassWide(T& field, Start&&... start) {
  T initial(std::forward<Start>(start)...);
  detail::RememberClassWideReset([&field, initial] { field = initial; });
  return initial;
}

// Every class-wide field back to its program-start value, as in a fresh process (for tests).
void ResetGameClassState();

}  // namespace tf
