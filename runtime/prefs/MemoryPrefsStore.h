#pragma once
// A preferences store that lives only in memory: the fallback of PlayerPrefs and a test double
// with the same semantics as the persisted stores. Commit does nothing.

#include <memory>

#include "platform/prefs.h"
#include "runtime/prefs/PrefsTable.h"

namespace tf {

class MemoryPrefsStore final : public PrefsStore {
 public:
  std::optional<int32_t> GetInt(const std::string& key) const override;
  std::optional<float> GetFloat(const std::string& key) const override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void Commit() override {}
  std::vector<PrefEntry> Entries() const override;

  void Clear() { table_.Clear(); }

 private:
  PrefsTable table_;
};

}  // namespace tf
