#include "backends/prefs_sqlite/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cmath>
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

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Errors that say nothing about the file itself: it is kept where it is.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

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

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path file, Logger logger)
    : db_(db), file_(std::move(file)), logger_(std::move(logger)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
  if (begin_ && !pending_.empty()) Commit();
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, delete_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir, Logger logger) {
  if (!logger) {
    logger = [](const std::string& line) { std::cerr << line << std::endl; };
  }
  auto fallback = [&](const std::string& why) -> std::unique_ptr<PrefsStore> {
    logger("prefs: error: " + why + "; running on an in-memory store, nothing will be saved");
    return MakeMemoryPrefsStore();
  };

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return fallback("cannot create the data directory " + dataDir.string() + " (" + ec.message() + ")");
  const fs::path file = dataDir / kFileName;

  auto attempt = [&](bool& corrupt, std::string& error) -> std::unique_ptr<SqlitePrefsStore> {
    corrupt = false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, file, logger));
    if (rc != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      corrupt = !IsTransient(rc) && fs::exists(file, ec);
      return nullptr;
    }
    error = store->Init(corrupt);
    if (!error.empty()) return nullptr;
    return store;
  };

  bool corrupt = false;
  std::string error;
  if (auto store = attempt(corrupt, error)) return store;
  if (!corrupt) return fallback("cannot open " + file.string() + " (" + error + ")");

  std::string moveError;
  fs::path aside = MoveAside(file, moveError);
  if (aside.empty()) {
    return fallback(file.string() + " is unreadable or corrupt (" + error + ") and could not be moved aside (" +
                    moveError + ")");
  }
  logger("prefs: error: " + file.string() + " is unreadable or corrupt (" + error + "); moved it aside to " +
         aside.string() + " and started a fresh store");
  if (auto store = attempt(corrupt, error)) return store;
  return fallback("cannot create a fresh " + file.string() + " (" + error + ")");
}

std::string SqlitePrefsStore::ErrorText() const { return sqlite3_errmsg(db_); }

std::string SqlitePrefsStore::Init(bool& corrupt) {
  corrupt = false;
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
    corrupt = !IsTransient(lastRc);
    return what + ": " + ErrorText();
  };
  auto integer = [&](const char* sql, int64_t& out) {
    out = 0;
    return run(sql, [&](sqlite3_stmt* stmt) { out = sqlite3_column_int64(stmt, 0); });
  };

  // The first read of the file: "file is not a database" shows here.
  std::string check;
  if (!run("PRAGMA quick_check", [&](sqlite3_stmt* stmt) { check += ColumnText(stmt, 0) + ";"; })) {
    return failure("quick_check");
  }
  if (check != "ok;") {
    corrupt = true;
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
    if (applicationId != kApplicationId || version != kSchemaVersion || columns != expected) {
      corrupt = true;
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
      corrupt = !IsTransient(lastRc);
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

  size_t skipped = 0;
  bool loaded = run("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* stmt) {
    std::string key = ColumnText(stmt, 0);
    std::optional<PrefKind> kind = ParseKind(ColumnText(stmt, 1));
    int type = sqlite3_column_type(stmt, 2);
    if (kind == PrefKind::Int && type == SQLITE_INTEGER) {
      int64_t value = sqlite3_column_int64(stmt, 2);
      if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        table_.Put(key, static_cast<int32_t>(value));
        return;
      }
    } else if (kind == PrefKind::Float && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      table_.Put(key, type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(stmt, 2)));
      return;
    } else if (kind == PrefKind::String && type == SQLITE_TEXT) {
      table_.Put(key, ColumnText(stmt, 2));
      return;
    }
    ++skipped;
  });
  if (!loaded) {
    table_.Clear();
    return failure("reading the values");
  }
  if (skipped > 0) {
    logger_("prefs: warning: skipped " + std::to_string(skipped) + " malformed rows in " + file_.string());
  }
  checkpointOnClose(true);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    logger_("prefs: error: " + file_.string() + " is read-only; changes will not be saved");
  }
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
  if (!sqlite3_get_autocommit(db_)) step(rollback_);
  if (failedCommits_++ == 0) {
    logger_("prefs: error: commit to " + file_.string() + " failed (" + error + "); " +
            std::to_string(pending_.size()) + " changes kept for the next commit");
  }
}

}  // namespace tf
