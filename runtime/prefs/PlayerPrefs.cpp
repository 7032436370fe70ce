/*
 * Serves typed preferences from the bound store, or from one in memory while none is bound. Reads
 * and writes choose the store at the moment of the call, so a new binding takes effect at once and
 * no values are carried over. Changed values, deletes and bindings raise a shared counter, by
 * which callers can tell that cached values may be stale.
 */
#include <cstring>
#include <optional>

#include "platform/prefs.h"
#include "runtime/prefs/MemoryPrefsStore.h"

namespace tf {

namespace {

// Not owned: bind null before the store is destroyed.
PrefsStore* g_bound = nullptr;
uint64_t g_revision = 0;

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

// The stores take a rewrite of the value they hold as no change, so skipping it changes nothing
// but the revision's count.
void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  PrefsStore& store = Store();
  // A missing key never equals the value, so a first write of 0 is stored.
  if (store.GetInt(key) == value) return;
  store.SetInt(key, value);
  ++g_revision;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  PrefsStore& store = Store();
  // Bit for bit, as the stores compare: -0 over 0 is a change, a NaN over the same NaN is not.
  std::optional<float> held = store.GetFloat(key);
  if (held && std::memcmp(&*held, &value, sizeof value) == 0) return;
  store.SetFloat(key, value);
  ++g_revision;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  PrefsStore& store = Store();
  if (store.GetString(key) == value) return;
  store.SetString(key, value);
  ++g_revision;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
  // Counted even if the key was absent.
  ++g_revision;
}

uint64_t PlayerPrefs::Revision() { return g_revision; }

void PlayerPrefs::Save() { Store().Commit(); }

void PlayerPrefs::Bind(PrefsStore* store) {
  g_bound = store;
  ++g_revision;
}

PrefsStore& PlayerPrefs::Store() { return g_bound ? *g_bound : Fallback(); }

void PlayerPrefs::ResetForTests() {
  // Only the fallback is emptied; a bound store keeps its contents and stays bound.
  Fallback().Clear();
  ++g_revision;
}

}  // namespace tf
