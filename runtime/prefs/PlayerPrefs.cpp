#include "platform/prefs.h"
#include "runtime/prefs/MemoryPrefsStore.h"

namespace tf {

namespace {

PrefsStore* g_bound = nullptr;

MemoryPrefsStore& Fallback() {
  static MemoryPrefsStore store;
  return store;
}

}  // namespace

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::String:
      return "string";
  }
  return "unknown";
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  return Store().GetInt(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::optional<std::string> value = Store().GetString(key);
  return value ? std::move(*value) : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  PrefsStore& store = Store();
  return store.GetInt(key).has_value() || store.GetFloat(key).has_value() || store.GetString(key).has_value();
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }

void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

void PlayerPrefs::Save() { Store().Commit(); }

void PlayerPrefs::Bind(PrefsStore* store) { g_bound = store; }

PrefsStore& PlayerPrefs::Store() { return g_bound ? *g_bound : Fallback(); }

void PlayerPrefs::ResetForTests() { Fallback().Clear(); }

}  // namespace tf
