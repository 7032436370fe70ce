#pragma once
// The preferences store on SQLite. The whole store is read into memory when it opens, so reads
// and writes act at once; Commit writes the changes since the last commit in one transaction
// (WAL, synchronous=NORMAL: a crash loses at most the last uncommitted frame, never the store).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/prefs.h"
#include "runtime/prefs/PrefsTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class SqlitePrefsStore final : public PrefsStore {
 public:
  // Receives one error line at a time; without one, lines go to stderr.
  using Logger = std::function<void(const std::string&)>;

  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens (or creates) dataDir/prefs.sqlite3, creating dataDir. A file that cannot be read or is
  // not a sound store of ours (not a database, failing quick_check, another schema) is moved aside
  // to prefs.sqlite3.corrupt-<UTC timestamp> (with its -wal and -shm), an error is logged and a
  // fresh store starts. When no store can be had on disk at all, the error is logged and an
  // in-memory store is returned, so the game always runs. Never throws.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir, Logger logger = nullptr);

  // Commits what is still pending.
  ~SqlitePrefsStore() override;

  std::optional<int32_t> GetInt(const std::string& key) const override;
  std::optional<float> GetFloat(const std::string& key) const override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  // Nothing pending: returns at once, no disk is touched. A failed transaction is rolled back,
  // logged (once per run of failures) and its changes stay pending for the next Commit.
  void Commit() override;
  std::vector<PrefEntry> Entries() const override;

  // Diagnostics.
  const std::filesystem::path& File() const { return file_; }
  size_t PendingChanges() const { return pending_.size(); }
  uint64_t TransactionsCommitted() const { return transactions_; }

  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

 private:
  SqlitePrefsStore(sqlite3* db, std::filesystem::path file, Logger logger);
  // Checks, sets up and loads an opened database. Empty on success, else what is wrong;
  // `corrupt` tells whether the file itself is at fault (and should be moved aside).
  std::string Init(bool& corrupt);
  void Write(const std::string& key, PrefValue value);
  void Erase(const std::string& key, PrefKind kind);
  bool WriteRow(const std::string& key, PrefKind kind, const PrefValue* value);
  std::string ErrorText() const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  Logger logger_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;

  PrefsTable table_;
  // Every (key, kind) changed since the last commit, with the value the database holds for it.
  // A change back to that value drops the entry, so it costs nothing to commit.
  std::map<std::pair<std::string, PrefKind>, std::optional<PrefValue>> pending_;
  uint64_t transactions_ = 0;
  uint64_t failedCommits_ = 0;  // in the current run of failures
};

}  // namespace tf
