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
  // Held (flock) by the one game that may write the data directory.
  static constexpr const char* kLockFileName = "prefs.lock";

  // What Open could make of the data directory.
  enum class Status {
    Saving,          // an SQLite store: changes are saved
    ReadOnly,        // the saved values were read, but nothing will be saved
    InMemory,        // nothing could be read (or may be touched); nothing will be saved
    AlreadyRunning,  // another game holds the data directory; nothing was read or written
  };

  // Opens (or creates) dataDir/prefs.sqlite3, creating dataDir. Only a file that opens and fails
  // its integrity check, or is not a store of ours, is moved aside to
  // prefs.sqlite3.corrupt-<UTC timestamp> (with its -wal and -shm) for a fresh store. Any other
  // trouble (cannot open, I/O error, read-only, no permission, disk full, a store of a newer
  // build) leaves every file where it is: the values that can be read are played on from memory
  // and one error line says nothing will be saved. Rows that break the kind rule are skipped, each
  // with a warning naming its key. When another game holds the directory's lock, nothing is read or
  // written and an empty in-memory store comes back with Status::AlreadyRunning. Never throws.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir, Logger logger = nullptr,
                                          Status* status = nullptr);

  // Commits what is still pending, retrying a failed commit; changes that still cannot be written
  // are logged.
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
  // Why a file could not be used as a store.
  enum class Fault {
    None,
    Corrupt,  // the file opens but fails its integrity check, or is not a store of ours
    Newer,    // a store of a newer build
    Other,    // anything else: says nothing against the file, which is left alone
  };

  SqlitePrefsStore(sqlite3* db, std::filesystem::path file, Logger logger, int lockFd);
  // Checks, sets up and loads an opened database. Empty on success, else what is wrong.
  std::string Init(Fault& fault);
  void Write(const std::string& key, PrefValue value);
  void Erase(const std::string& key, PrefKind kind);
  bool WriteRow(const std::string& key, PrefKind kind, const PrefValue* value);
  std::string ErrorText() const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  Logger logger_;
  int lockFd_ = -1;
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
  std::string lastError_;
};

}  // namespace tf
