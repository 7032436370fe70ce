#include "backends/prefs_sqlite/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>

#include "runtime/prefs/MemoryPrefsStore.h"

namespace tf {

namespace {

namespace fs = std::filesystem;

// 'TdFr': marks the file as a Treadfire preferences store.
constexpr int32_t kApplicationId = 0x54644672;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 50;
// At exit a change that cannot be written is lost for good, so a lock gets longer to clear.
constexpr int kExitBusyTimeoutMs = 250;
constexpr int kExitCommitAttempts = 3;
// Rows skipped by name; past this many only their number is logged.
constexpr size_t kNamedSkippedRows = 20;
// What quick_check reports for a row that breaks the kind rule: the row is skipped, not the store.
constexpr std::string_view kCheckFailure = "CHECK constraint failed in prefs";

constexpr const char* kSchema =
    "CREATE TABLE prefs ("
    " key TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " value,"
    " PRIMARY KEY (key, kind),"
    // No IN lists here: they double the cost of an upsert.
    " CHECK ((kind = 'int' AND typeof(value) = 'integer')"
    "     OR (kind = 'float' AND (typeof(value) = 'real' OR value IS NULL))"  // NULL is a NaN
    "     OR (kind = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

constexpr PrefKind kKinds[] = {PrefKind::Int, PrefKind::Float, PrefKind::String};

std::optional<PrefKind> ParseKind(std::string_view text) {
  for (PrefKind kind : kKinds) {
    if (text == PrefKindName(kind)) return kind;
  }
  return std::nullopt;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Only these say the file itself is damaged; every other error (cannot open, I/O, read-only,
// permission, full, busy) leaves a possibly good store where it is.
bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// quick_check's verdict without the rows that only break the kind rule (those are skipped when
// the values are read).
std::string WithoutCheckFailures(const std::vector<std::string>& lines) {
  std::string verdict;
  for (const std::string& line : lines) {
    if (line != kCheckFailure) verdict += line + ";";
  }
  return verdict;
}

// Reads every row of prefs into `table`; rows that break the kind rule are skipped with a warning
// naming the key. Returns the SQLite result of the query.
int LoadRows(sqlite3* db, PrefsTable& table, const fs::path& file, const std::function<void(const std::string&)>& log) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  size_t skipped = 0;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnText(stmt, 0);
    std::string kindText = ColumnText(stmt, 1);
    std::optional<PrefKind> kind = ParseKind(kindText);
    int type = sqlite3_column_type(stmt, 2);
    if (kind == PrefKind::Int && type == SQLITE_INTEGER) {
      int64_t value = sqlite3_column_int64(stmt, 2);
      if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        table.Put(key, static_cast<int32_t>(value));
        rc = SQLITE_OK;
        continue;
      }
    } else if (kind == PrefKind::Float && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      table.Put(key, type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(stmt, 2)));
      rc = SQLITE_OK;
      continue;
    } else if (kind == PrefKind::String && type == SQLITE_TEXT) {
      table.Put(key, ColumnText(stmt, 2));
      rc = SQLITE_OK;
      continue;
    }
    if (skipped++ < kNamedSkippedRows) {
      static constexpr const char* kTypeNames[] = {"", "an integer", "a float", "text", "a blob", "null"};
      log("prefs: warning: skipped the value of key '" + key + "' in " + file.string() + ": kind '" + kindText +
          "' holds " + kTypeNames[type >= 1 && type <= 5 ? type : 0]);
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (skipped > kNamedSkippedRows) {
    log("prefs: warning: skipped " + std::to_string(skipped) + " malformed values in " + file.string());
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's URI form of a path: '%', '?' and '#' would otherwise be read as URI syntax.
std::string FileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// Reads a store that cannot be written (read-only file or directory, another owner's file, a
// full disk) without changing a byte of it. Empty on success, else why it could not be read.
std::string ReadStoreReadOnly(const fs::path& file, PrefsTable& table,
                              const std::function<void(const std::string&)>& log) {
  std::string error = "it does not exist";
  std::error_code ec;
  if (!fs::exists(file, ec)) return error;
  // A read-only WAL store needs its -shm index; where that cannot be made, the file is read as
  // immutable, which sees only what was checkpointed into it.
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      int64_t applicationId = 0, version = 0;
      auto integer = [&](const char* sql, int64_t& out) {
        sqlite3_stmt* stmt = nullptr;
        int result = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (result == SQLITE_OK && (result = sqlite3_step(stmt)) == SQLITE_ROW) {
          out = sqlite3_column_int64(stmt, 0);
          result = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return result;
      };
      rc = integer("PRAGMA application_id", applicationId);
      if (rc == SQLITE_OK) rc = integer("PRAGMA user_version", version);
      if (rc == SQLITE_OK && (applicationId != kApplicationId || version != kSchemaVersion)) {
        sqlite3_close_v2(db);
        return "not a Treadfire preferences store of this build";
      }
      PrefsTable loaded;
      if (rc == SQLITE_OK) rc = LoadRows(db, loaded, file, log);
      if (rc == SQLITE_OK) {
        table = std::move(loaded);
        sqlite3_close_v2(db);
        if (std::string(query).find("immutable") != std::string::npos &&
            fs::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec) {
          log("prefs: warning: the last changes in " + file.string() + "-wal could not be read");
        }
        return {};
      }
    }
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
  }
  return error;
}

// Takes the data directory's lock without waiting. Returns the lock's descriptor (-1 when the
// directory allows no lock file, which also means nothing can be written there);
// `heldElsewhere` tells that another game has it.
int TakeDirectoryLock(const fs::path& dataDir, bool& heldElsewhere) {
  heldElsewhere = false;
  const fs::path lockFile = dataDir / SqlitePrefsStore::kLockFileName;
  int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return -1;
  }
  return fd;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

// Moves file (and its -wal, -shm) to file.corrupt-<stamp>[-n]. Returns the new main path, or
// empty with `error` set.
fs::path MoveAside(const fs::path& file, std::string& error) {
  std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path target(base);
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
    target = fs::path(base + "-" + std::to_string(n));
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = WithSuffix(file, suffix);
    if (fs::exists(side, ec)) {
      fs::rename(side, WithSuffix(target, suffix), ec);
      if (ec) fs::remove(side, ec);  // a stale side file must not be read with the fresh store
    }
  }
  return target;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path file, Logger logger, int lockFd)
    : db_(db), file_(std::move(file)), logger_(std::move(logger)), lockFd_(lockFd) {}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (begin_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, kExitBusyTimeoutMs);
    for (int attempt = 0; attempt < kExitCommitAttempts && !pending_.empty(); ++attempt) Commit();
    if (!pending_.empty()) {
      logger_("prefs: error: " + std::to_string(pending_.size()) + " changes could not be saved to " + file_.string() +
              " at exit (" + lastError_ + "); they are lost");
    }
  }
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, delete_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
  if (lockFd_ >= 0) close(lockFd_);  // only after the last write
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir, Logger logger, Status* status) {
  if (!logger) {
    logger = [](const std::string& line) { std::cerr << line << std::endl; };
  }
  auto report = [&](Status s) {
    if (status) *status = s;
  };
  auto inMemory = [&](const std::string& why) -> std::unique_ptr<PrefsStore> {
    logger("prefs: error: " + why + "; running on an in-memory store, nothing will be saved");
    report(Status::InMemory);
    return MakeMemoryPrefsStore();
  };
  const fs::path file = dataDir / kFileName;
  // Plays on what the file holds without writing it; the file stays where it is.
  auto readOnly = [&](const std::string& why) -> std::unique_ptr<PrefsStore> {
    PrefsTable table;
    std::string readError = ReadStoreReadOnly(file, table, logger);
    if (!readError.empty()) return inMemory(why + "; it could not be read either (" + readError + ")");
    auto store = std::make_unique<MemoryPrefsStore>();
    for (const PrefEntry& entry : table.Entries()) {
      if (entry.kind == PrefKind::Int) store->SetInt(entry.key, *table.Get<int32_t>(entry.key, PrefKind::Int));
      if (entry.kind == PrefKind::Float) store->SetFloat(entry.key, *table.Get<float>(entry.key, PrefKind::Float));
      if (entry.kind == PrefKind::String) {
        store->SetString(entry.key, *table.Get<std::string>(entry.key, PrefKind::String));
      }
    }
    logger("prefs: error: " + why + "; playing on the values read from " + file.string() +
           ", changes will not be saved");
    report(Status::ReadOnly);
    return store;
  };

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return inMemory("cannot create the data directory " + dataDir.string() + " (" + ec.message() + ")");

  bool heldElsewhere = false;
  const int lockFd = TakeDirectoryLock(dataDir, heldElsewhere);
  if (heldElsewhere) {
    logger("prefs: error: the game is already running on the data directory " + dataDir.string() +
           "; this one neither reads nor writes it");
    report(Status::AlreadyRunning);
    return MakeMemoryPrefsStore();
  }
  if (lockFd < 0)
    return readOnly("cannot lock the data directory " + dataDir.string() + " (" + std::strerror(errno) + ")");

  auto attempt = [&](Fault& fault, std::string& error) -> std::unique_ptr<SqlitePrefsStore> {
    fault = Fault::None;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, file, logger, -1));
    if (rc != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      fault = IsCorruption(rc) ? Fault::Corrupt : Fault::Other;
      return nullptr;
    }
    error = store->Init(fault);
    if (!error.empty()) return nullptr;
    store->lockFd_ = lockFd;
    return store;
  };

  Fault fault = Fault::None;
  std::string error;
  if (auto store = attempt(fault, error)) {
    report(Status::Saving);
    return store;
  }
  if (fault != Fault::Corrupt) {
    close(lockFd);  // nothing is written from here on
    if (fault == Fault::Newer) {
      return inMemory(file.string() + " was saved by a newer build of the game (" + error +
                      "); it is left for that build");
    }
    return readOnly("cannot write " + file.string() + " (" + error + ")");
  }

  std::string moveError;
  fs::path aside = MoveAside(file, moveError);
  if (aside.empty()) {
    close(lockFd);
    return inMemory(file.string() + " is corrupt (" + error + ") and could not be moved aside (" + moveError + ")");
  }
  logger("prefs: error: " + file.string() + " is corrupt (" + error + "); moved it aside to " + aside.string() +
         " and started a fresh store");
  if (auto store = attempt(fault, error)) {
    report(Status::Saving);
    return store;
  }
  close(lockFd);
  return inMemory("cannot create a fresh " + file.string() + " (" + error + ")");
}

std::string SqlitePrefsStore::ErrorText() const { return sqlite3_errmsg(db_); }

std::string SqlitePrefsStore::Init(Fault& fault) {
  fault = Fault::None;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file is known to be sound, closing must neither checkpoint the write-ahead log into
  // it nor delete the log: a file that fails the checks is moved aside just as it was found.
  auto checkpointOnClose = [&](bool on) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
  };
  checkpointOnClose(false);

  // Runs one statement, handing each row to `row`; false on an error (its code in lastRc).
  int lastRc = SQLITE_OK;
  auto run = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row = nullptr) -> bool {
    sqlite3_stmt* stmt = nullptr;
    lastRc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (lastRc == SQLITE_OK) {
      while ((lastRc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (row) row(stmt);
      }
      if (lastRc == SQLITE_DONE) lastRc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return lastRc == SQLITE_OK;
  };
  auto failure = [&](const std::string& what) {
    fault = IsCorruption(lastRc) ? Fault::Corrupt : Fault::Other;
    return what + ": " + ErrorText();
  };
  auto integer = [&](const char* sql, int64_t& out) {
    out = 0;
    return run(sql, [&](sqlite3_stmt* stmt) { out = sqlite3_column_int64(stmt, 0); });
  };

  // The first read of the file: "file is not a database" shows here.
  std::vector<std::string> checkLines;
  if (!run("PRAGMA quick_check", [&](sqlite3_stmt* stmt) { checkLines.push_back(ColumnText(stmt, 0)); })) {
    return failure("quick_check");
  }
  const std::string check = WithoutCheckFailures(checkLines);
  if (check != "ok;" && !(check.empty() && !checkLines.empty())) {
    fault = Fault::Corrupt;
    return "quick_check failed: " + check;
  }

  int64_t objects = 0, applicationId = 0, version = 0;
  if (!integer("SELECT count(*) FROM sqlite_schema", objects) || !integer("PRAGMA application_id", applicationId) ||
      !integer("PRAGMA user_version", version)) {
    return failure("reading the schema");
  }
  const bool fresh = objects == 0 && applicationId == 0 && version == 0;
  if (!fresh) {
    // Columns of prefs as (name, primary-key position).
    std::vector<std::pair<std::string, int64_t>> columns;
    if (!run("PRAGMA table_info(prefs)",
             [&](sqlite3_stmt* stmt) { columns.emplace_back(ColumnText(stmt, 1), sqlite3_column_int64(stmt, 5)); })) {
      return failure("reading the schema");
    }
    const std::vector<std::pair<std::string, int64_t>> expected = {{"key", 1}, {"kind", 2}, {"value", 0}};
    if (applicationId == kApplicationId && version > kSchemaVersion) {
      fault = Fault::Newer;
      return "schema version " + std::to_string(version) + ", this build knows " + std::to_string(kSchemaVersion);
    }
    if (applicationId != kApplicationId || version != kSchemaVersion || columns != expected) {
      fault = Fault::Corrupt;
      return "not a Treadfire preferences store (application_id " + std::to_string(applicationId) + ", user_version " +
             std::to_string(version) + ")";
    }
  }

  // Only now is anything written: a file that is not ours is left as it was found.
  std::string mode;
  if (!run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* stmt) { mode = ColumnText(stmt, 0); })) {
    return failure("journal_mode");
  }
  if (mode != "wal") {
    logger_("prefs: warning: " + file_.string() + " runs in journal mode '" + mode + "', not WAL");
  }
  if (!run("PRAGMA synchronous=NORMAL")) return failure("synchronous");

  if (fresh) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kSchema +
                               "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    char* message = nullptr;
    lastRc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    if (lastRc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      fault = Fault::Other;  // a file that was empty a moment ago is not corrupt
      return "creating the schema: " + text;
    }
  }

  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  for (const Prepared& p : {
           Prepared{&begin_, "BEGIN IMMEDIATE"},
           Prepared{&commit_, "COMMIT"},
           Prepared{&rollback_, "ROLLBACK"},
           Prepared{&upsert_,
                    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT (key, kind) DO UPDATE SET value = excluded.value"},
           Prepared{&delete_, "DELETE FROM prefs WHERE key = ?1 AND kind = ?2"},
       }) {
    lastRc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
    if (lastRc != SQLITE_OK) return failure("preparing statements");
  }

  lastRc = LoadRows(db_, table_, file_, logger_);
  if (lastRc != SQLITE_OK) {
    table_.Clear();
    return failure("reading the values");
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    table_.Clear();
    fault = Fault::Other;
    return "the file is read-only";
  }
  checkpointOnClose(true);
  return {};
}

std::optional<int32_t> SqlitePrefsStore::GetInt(const std::string& key) const {
  return table_.Get<int32_t>(key, PrefKind::Int);
}

std::optional<float> SqlitePrefsStore::GetFloat(const std::string& key) const {
  return table_.Get<float>(key, PrefKind::Float);
}

std::optional<std::string> SqlitePrefsStore::GetString(const std::string& key) const {
  return table_.Get<std::string>(key, PrefKind::String);
}

void SqlitePrefsStore::SetInt(const std::string& key, int32_t value) { Write(key, value); }

void SqlitePrefsStore::SetFloat(const std::string& key, float value) { Write(key, value); }

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void SqlitePrefsStore::DeleteKey(const std::string& key) {
  for (PrefKind kind : kKinds) Erase(key, kind);
}

std::vector<PrefEntry> SqlitePrefsStore::Entries() const { return table_.Entries(); }

void SqlitePrefsStore::Write(const std::string& key, PrefValue value) {
  const PrefKind kind = KindOf(value);
  const PrefValue* current = table_.Find(key, kind);
  if (current && SamePrefValue(*current, value)) return;  // rewriting a value is no change
  auto pendingKey = std::make_pair(key, kind);
  auto it = pending_.find(pendingKey);
  if (it == pending_.end()) {
    pending_.emplace(std::move(pendingKey), current ? std::optional<PrefValue>(*current) : std::nullopt);
  } else if (it->second && SamePrefValue(*it->second, value)) {
    pending_.erase(it);  // back to what the database holds
  }
  table_.Put(key, std::move(value));
}

void SqlitePrefsStore::Erase(const std::string& key, PrefKind kind) {
  const PrefValue* current = table_.Find(key, kind);
  if (!current) return;
  auto pendingKey = std::make_pair(key, kind);
  auto it = pending_.find(pendingKey);
  if (it == pending_.end()) {
    pending_.emplace(std::move(pendingKey), *current);
  } else if (!it->second) {
    pending_.erase(it);  // never reached the database
  }
  table_.Erase(key, kind);
}

bool SqlitePrefsStore::WriteRow(const std::string& key, PrefKind kind, const PrefValue* value) {
  sqlite3_stmt* stmt = value ? upsert_ : delete_;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, PrefKindName(kind), -1, SQLITE_STATIC);
  if (value) {
    if (const int32_t* i = std::get_if<int32_t>(value)) {
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      if (std::isnan(*f)) {
        sqlite3_bind_null(stmt, 3);
      } else {
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      }
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

void SqlitePrefsStore::Commit() {
  if (pending_.empty()) return;
  auto step = [](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  bool ok = step(begin_);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    ok = WriteRow(it->first.first, it->first.second, table_.Find(it->first.first, it->first.second));
  }
  ok = ok && step(commit_);
  if (ok) {
    if (failedCommits_ > 0) {
      logger_("prefs: commit to " + file_.string() + " succeeded again after " + std::to_string(failedCommits_) +
              " failed attempts");
    }
    failedCommits_ = 0;
    pending_.clear();
    ++transactions_;
    return;
  }
  const std::string error = ErrorText();
  lastError_ = error;
  if (!sqlite3_get_autocommit(db_)) step(rollback_);
  if (failedCommits_++ == 0) {
    logger_("prefs: error: commit to " + file_.string() + " failed (" + error + "); " +
            std::to_string(pending_.size()) + " changes kept for the next commit");
  }
}

}  // namespace tf
