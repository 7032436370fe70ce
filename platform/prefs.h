#pragma once
// The preferences store: typed values (32-bit int, 32-bit float, string) under string keys.
// An int and a float written under the same key are kept apart; HasKey is true when either is there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

enum class PrefKind { Int, Float, String };

// One stored value as text, for dumps and scenario expectations: ints in decimal, floats in the
// shortest text that reads back, strings as they are.
struct PrefEntry {
  std::string key;
  PrefKind kind;
  std::string text;
};

const char* PrefKindName(PrefKind kind);  // "int", "float", "string"

// What a store backend provides. Reads and writes act on an in-memory view at once; Commit writes
// the changes made since the last Commit in one transaction and touches no disk when there are none.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
  virtual std::optional<float> GetFloat(const std::string& key) const = 0;
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Removes every kind of value under the key.
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Commit() = 0;
  // Every stored value, sorted by key then kind.
  virtual std::vector<PrefEntry> Entries() const = 0;
};

// The game's view of the store. Bound by the engine to its store; with nothing bound it uses a
// process-wide in-memory store, so rules can be tested without a disk.
class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  // Commits the pending changes now; the engine also does this at frame end and at exit.
  static void Save();

  static void Bind(PrefsStore* store);
  static PrefsStore& Store();
  // Moves with every change of a value made here, and when the store is bound or reset; writing a
  // value that is already there is no change. Lets per-frame rules skip work while nothing moved.
  static uint64_t Revision();
  // Drops the in-memory fallback store's contents (tests start from a fresh state).
  static void ResetForTests();
};

// A store that lives only in memory.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore();

}  // namespace tf
