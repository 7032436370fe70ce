/*
 * Answers the preference calls from a table held in memory, whose contents go when the store does.
 * Reads name the kind they want and find nothing if the key holds only another kind, while writes
 * take the kind from the value's type.
 */
#include "runtime/prefs/MemoryPrefsStore.h"

namespace tf {

std::optional<int32_t> MemoryPrefsStore::GetInt(const std::string& key) const {
  return table_.Get<int32_t>(key, PrefKind::Int);
}

std::optional<float> MemoryPrefsStore::GetFloat(const std::string& key) const {
  return table_.Get<float>(key, PrefKind::Float);
}

std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) const {
  return table_.Get<std::string>(key, PrefKind::String);
}

void MemoryPrefsStore::SetInt(const std::string& key, int32_t value) { table_.Put(key, value); }

void MemoryPrefsStore::SetFloat(const std::string& key, float value) { table_.Put(key, value); }

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) { table_.Put(key, value); }

void MemoryPrefsStore::DeleteKey(const std::string& key) {
  // Erase clears one kind at a time, and the key may hold several.
  for (PrefKind kind : {PrefKind::Int, PrefKind::Float, PrefKind::String}) table_.Erase(key, kind);
}

std::vector<PrefEntry> MemoryPrefsStore::Entries() const { return table_.Entries(); }

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace tf
