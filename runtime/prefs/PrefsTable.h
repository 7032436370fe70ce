#pragma once
// The in-memory view of a preferences store, shared by the memory store and the backends that
// persist one: per key, at most one value of each kind.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace tf {

// One value; the variant index is the PrefKind (Int, Float, String).
using PrefValue = std::variant<int32_t, float, std::string>;

PrefKind KindOf(const PrefValue& value);
// Same kind and same value; floats are compared bit for bit, so -0.0 differs from 0.0 and a NaN
// equals the same NaN (rewriting either is then no change).
bool SamePrefValue(const PrefValue& a, const PrefValue& b);
// Ints in decimal, floats in the shortest text that reads back, strings as they are.
std::string PrefValueText(const PrefValue& value);

class PrefsTable {
 public:
  const PrefValue* Find(const std::string& key, PrefKind kind) const;
  // The value of one kind (T is that kind's type), copied out for the stores' getters.
  template <typename T>
  std::optional<T> Get(const std::string& key, PrefKind kind) const {
    const PrefValue* value = Find(key, kind);
    return value ? std::optional<T>(std::get<T>(*value)) : std::nullopt;
  }
  // Stores the value in its kind's slot; false when that very value was already there.
  bool Put(const std::string& key, PrefValue value);
  // Removes one kind of value; false when there was none.
  bool Erase(const std::string& key, PrefKind kind);
  void Clear() { slots_.clear(); }
  // Every value, sorted by key then kind.
  std::vector<PrefEntry> Entries() const;

 private:
  using Slot = std::array<std::optional<PrefValue>, 3>;
  std::map<std::string, Slot, std::less<>> slots_;
};

}  // namespace tf
