/*
 * Holds preferences by key with a separate slot for each kind, so an int and a string can share a
 * name. Kinds, slots and the value variant's alternatives use one numbering, and reordering any of
 * them breaks the lookups. Writes and erasures report whether something changed.
 */
#include "runtime/prefs/PrefsTable.h"

#include <bit>
#include <charconv>

namespace tf {

namespace {
size_t Index(PrefKind kind) { return static_cast<size_t>(kind); }
}  // namespace

PrefKind KindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  // Different kinds never match, so int 1 is not float 1.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Comparing bits makes a NaN equal to itself, so rewriting it is no change, while 0 and -0
    // differ.
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string PrefValueText(const PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[64];
    // Gives the shortest text that reads back as the same float, whatever the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
  }
  return std::get<std::string>(value);
}

const PrefValue* PrefsTable::Find(const std::string& key, PrefKind kind) const {
  auto it = slots_.find(key);
  if (it == slots_.end()) return nullptr;
  const auto& value = it->second[Index(kind)];
  return value ? &*value : nullptr;
}

bool PrefsTable::Put(const std::string& key, PrefValue value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(key, Slot{}).first;
  auto& slot = it->second[value.index()];
  if (slot && SamePrefValue(*slot, value)) return false;
  slot = std::move(value);
  return true;
}

bool PrefsTable::Erase(const std::string& key, PrefKind kind) {
  auto it = slots_.find(key);
  if (it == slots_.end() || !it->second[Index(kind)]) return false;
  it->second[Index(kind)].reset();
  bool empty = true;
  for (const auto& value : it->second) empty = empty && !value;
  // A key goes with its last value, so no empty entries pile up.
  if (empty) slots_.erase(it);
  return true;
}

std::vector<PrefEntry> PrefsTable::Entries() const {
  std::vector<PrefEntry> entries;
  for (const auto& [key, slot] : slots_) {
    for (const auto& value : slot) {
      if (value) entries.push_back(PrefEntry{key, KindOf(*value), PrefValueText(*value)});
    }
  }
  return entries;
}

}  // namespace tf
