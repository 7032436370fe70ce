/*
 * Runs the SQLite preferences store against real files in a temporary directory, covering
 * reopening, change tracking, transactions, killed processes and files it cannot use. The fixture
 * opens stores with a logger that gathers messages, so a test can demand silence or an exact
 * number of lines. Results are also checked from outside the store, by SQL on a separate
 * connection and by comparing file bytes and times. Opening can fall back to an in-memory store,
 * so tests cast the result to the SQLite class where the difference matters. Two tests fork a
 * child, one to kill it while it writes and one to limit its file size.
 */
#include "backends/prefs_sqlite/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "backends/prefs_sqlite/TempDir.h"
#include "platform/prefs.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct Log {
  std::vector<std::string> lines;
  // The returned function holds a pointer to this Log, so the Log must stay in place and outlive
  // any store that still logs through it.
  SqlitePrefsStore::Logger logger() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  std::string all() const {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
  }
};

// Reads in binary mode so the bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What a commit could have changed on disk: contents and modification times of the database
// and its write-ahead log.
struct DiskState {
  std::string db, wal;
  fs::file_time_type dbTime, walTime;
  // Compares all four fields. The times catch a rewrite that leaves the same bytes behind, which
  // the contents alone would not show.
  bool operator==(const DiskState&) const = default;
};

DiskState Snapshot(const fs::path& file) {
  DiskState state;
  fs::path wal = file.string() + "-wal";
  state.db = ReadFile(file);
  state.dbTime = fs::last_write_time(file);
  // Without a log file both wal fields keep their defaults, so a log that appears later makes two
  // snapshots differ.
  if (fs::exists(wal)) {
    state.wal = ReadFile(wal);
    state.walTime = fs::last_write_time(wal);
  }
  return state;
}

// Runs one SQL text on the file through a connection of its own; returns the first column of
// each row, joined by ';'.
std::string RawQuery(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  // There is no SQLITE_OPEN_CREATE flag, so a missing file fails to open and gives "" instead of
  // leaving a new empty database behind.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* text, int, char** values, char**) {
          auto* s = static_cast<std::string*>(text);
          // The separator goes in only when there is text already, so rows a and b give "a;b" and
          // a single row stands alone.
          if (!s->empty()) *s += ";";
          *s += values[0] ? values[0] : "NULL";
          // Any other value would make sqlite3_exec stop after this row.
          return 0;
        },
        &out, nullptr);
  }
  // Runs after a failed open too, since SQLite usually hands out a handle even then; closing a
  // null handle does nothing.
  sqlite3_close(db);
  return out;
}

// The moved-aside databases (their -wal and -shm files too when `sideFiles`).
std::vector<fs::path> CorruptCopies(const fs::path& dir, bool sideFiles = false) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool side = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("prefs.sqlite3.corrupt-") && (sideFiles || !side)) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open() { return SqlitePrefsStore::Open(dir.path(), log.logger()); }
  // Gives access to the counters that the PrefsStore interface lacks. It throws because a function
  // returning a reference cannot use ASSERT macros; the text carries the log, which tells why the
  // fallback was chosen.
  SqlitePrefsStore& Sqlite(PrefsStore& store) {
    auto* sqlite = dynamic_cast<SqlitePrefsStore*>(&store);
    if (!sqlite) throw std::runtime_error("not an SQLite store: " + log.all());
    return *sqlite;
  }
  fs::path File() const { return dir.path() / "prefs.sqlite3"; }

  // PlayerPrefs is bound to a raw pointer, and a store local to the test body is already gone
  // here. Unbinding in TearDown also covers tests that leave early through a failed ASSERT.
  void TearDown() override { PlayerPrefs::Bind(nullptr); }

  TempDir dir;
  Log log;
};

TEST_F(SqlitePrefsStoreTest, CreatesDirectoryAndFileInWalMode) {
  fs::path nested = dir.path() / "a" / "b";
  auto store = SqlitePrefsStore::Open(nested, log.logger());
  ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
  // WAL mode is recorded in the database file, so a separate connection can see it.
  EXPECT_EQ(RawQuery(nested / "prefs.sqlite3", "PRAGMA journal_mode"), "wal");
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(SqlitePrefsStoreTest, ValuesSurviveAReopen) {
  {
    auto store = Open();
    store->SetInt("totalMoney", 1250);
    store->SetFloat("volume", 0.75f);
    store->SetString("level1", "unlocked");
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    // The empty string is a value and the empty key is a key. The getters return optionals, so
    // after the reopen "" must come back as a stored value and not as an absent one.
    store->SetString("empty", "");
    store->SetString("", "empty key");
    store->Commit();
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("totalMoney"), 1250);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("level1"), "unlocked");
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetString("empty"), "");
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(SqlitePrefsStoreTest, DestroyingTheStoreCommitsWhatIsPending) {
  {
    auto store = Open();
    store->SetInt("coins", 5);
    // Nothing calls Commit here, so the value can reach the file only when the store is destroyed
    // at the end of this block.
    EXPECT_EQ(Sqlite(*store).PendingChanges(), 1u);
  }
  EXPECT_EQ(Open()->GetInt("coins"), 5);
}

TEST_F(SqlitePrefsStoreTest, FloatsKeepTheirExactValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  {
    auto store = Open();
    // Each value breaks a careless conversion: 0.1f has no exact decimal form, denorm_min can be
    // flushed to zero, -0.0f can lose its sign, and SQLite turns a NaN bound as a double into
    // NULL.
    store->SetFloat("tenth", 0.1f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("negzero", -0.0f);
    store->SetFloat("inf", inf);
    store->SetFloat("nan", nan);
    store->Commit();
  }
  auto store = Open();
  EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  ASSERT_TRUE(store->GetFloat("negzero"));
  // -0.0f == 0.0f is true, so only the sign bit shows the difference. NaN equals nothing, itself
  // included, so it needs isnan below.
  EXPECT_TRUE(std::signbit(*store->GetFloat("negzero")));
  EXPECT_EQ(store->GetFloat("inf"), inf);
  ASSERT_TRUE(store->GetFloat("nan"));
  EXPECT_TRUE(std::isnan(*store->GetFloat("nan")));
  EXPECT_TRUE(log.lines.empty()) << log.all();

  std::vector<PrefEntry> entries = store->Entries();
  auto text = [&](const std::string& key) {
    for (const auto& e : entries) {
      if (e.key == key) return e.text;
    }
    return std::string("?");
  };
  // The text is the short form of the float. Widened to double, 0.1f would print as about
  // 0.10000000149.
  EXPECT_EQ(text("tenth"), "0.1");
  EXPECT_EQ(text("inf"), "inf");
}

TEST_F(SqlitePrefsStoreTest, IntAndFloatUnderOneKeyAreKeptApart) {
  {
    auto store = Open();
    PlayerPrefs::Bind(store.get());
    PlayerPrefs::SetFloat("soundKey", 0.5f);
    EXPECT_TRUE(PlayerPrefs::HasKey("soundKey"));  // a float alone
    EXPECT_EQ(PlayerPrefs::GetInt("soundKey"), 0);
    PlayerPrefs::SetInt("soundKey", 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("soundKey"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("soundKey"), 1);
    PlayerPrefs::SetInt("onlyInt", 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("onlyInt"));  // an int alone
    PlayerPrefs::Save();
    // Unbinds before the store dies at the end of the block, so PlayerPrefs does not keep a
    // dangling pointer.
    PlayerPrefs::Bind(nullptr);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("soundKey"), 1);
  EXPECT_EQ(store->GetFloat("soundKey"), 0.5f);
  EXPECT_EQ(store->GetString("soundKey"), std::nullopt);
  std::vector<PrefEntry> entries = store->Entries();
  // The three entries are onlyInt as an int and soundKey as an int and as a float. They come
  // sorted by key, with Int before Float under the same key.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "onlyInt");
  EXPECT_EQ(entries[1].key, "soundKey");
  EXPECT_EQ(entries[1].kind, PrefKind::Int);
  EXPECT_EQ(entries[1].text, "1");
  EXPECT_EQ(entries[2].kind, PrefKind::Float);
  EXPECT_EQ(entries[2].text, "0.5");
}

TEST_F(SqlitePrefsStoreTest, DefaultsWhenAbsent) {
  auto store = Open();
  PlayerPrefs::Bind(store.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));
  EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("nothing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("nothing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("nothing", 1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("nothing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("nothing", "dflt"), "dflt");
  // A value of another kind does not stand in for the asked one.
  PlayerPrefs::SetString("name", "x");
  EXPECT_EQ(PlayerPrefs::GetInt("name", 9), 9);
}

TEST_F(SqlitePrefsStoreTest, DeleteKeyRemovesEveryKind) {
  {
    auto store = Open();
    store->SetInt("k", 1);
    store->SetFloat("k", 2.0f);
    store->SetString("k", "three");
    store->SetInt("other", 4);
    // Committing first puts the rows in the database, so the delete has to remove stored rows and
    // not just drop pending writes. The reads after it must see the delete before it is committed.
    store->Commit();
    store->DeleteKey("k");
    EXPECT_EQ(store->GetInt("k"), std::nullopt);
    EXPECT_EQ(store->GetFloat("k"), std::nullopt);
    EXPECT_EQ(store->GetString("k"), std::nullopt);
    store->Commit();
  }
  auto store = Open();
  PlayerPrefs::Bind(store.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetInt("other"), 4);
  // Each kind has a row of its own, so the four rows of the first commit shrink to the one for
  // "other".
  EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs"), "1");
}

TEST_F(SqlitePrefsStoreTest, WriteThenDeleteInOneFrameLeavesNothing) {
  auto store = Open();
  auto& sqlite = Sqlite(*store);
  store->SetInt("temp", 1);
  store->DeleteKey("temp");
  // The database never held "temp", so the delete cancels the pending write instead of becoming a
  // change itself. Deleting an unknown key likewise leaves nothing to commit.
  EXPECT_EQ(sqlite.PendingChanges(), 0u);
  store->DeleteKey("never-there");
  EXPECT_EQ(sqlite.PendingChanges(), 0u);
}

TEST_F(SqlitePrefsStoreTest, ChangesOfAFrameAreOneTransaction) {
  auto store = Open();
  auto& sqlite = Sqlite(*store);
  for (int i = 0; i < 10; ++i) store->SetInt("key" + std::to_string(i), i);
  EXPECT_EQ(sqlite.PendingChanges(), 10u);
  store->Commit();
  // Ten changed keys give one transaction. Creating the table does not add to this count.
  EXPECT_EQ(sqlite.TransactionsCommitted(), 1u);
  EXPECT_EQ(sqlite.PendingChanges(), 0u);
  EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs"), "10");
}

TEST_F(SqlitePrefsStoreTest, CommitWithoutChangesTouchesNoFile) {
  auto store = Open();
  auto& sqlite = Sqlite(*store);
  store->SetInt("a", 1);
  store->SetString("b", "text");
  store->Commit();
  const DiskState before = Snapshot(File());
  // Makes sure the snapshot covers a real log. The store has to stay open for this, since SQLite
  // normally checkpoints and removes the log when the last connection closes.
  ASSERT_FALSE(before.wal.empty());
  const uint64_t transactions = sqlite.TransactionsCommitted();

  for (int frame = 0; frame < 100; ++frame) store->Commit();

  EXPECT_EQ(sqlite.TransactionsCommitted(), transactions);
  EXPECT_TRUE(Snapshot(File()) == before);
}

TEST_F(SqlitePrefsStoreTest, RewritingTheValueAKeyHoldsIsNoChange) {
  auto store = Open();
  auto& sqlite = Sqlite(*store);
  store->SetInt("selectedLevel", 3);
  store->SetFloat("volume", 0.25f);
  store->SetString("level1", "unlocked");
  store->Commit();
  const DiskState before = Snapshot(File());
  const uint64_t transactions = sqlite.TransactionsCommitted();

  for (int frame = 0; frame < 100; ++frame) {  // a rule that rewrites its keys every frame
    store->SetInt("selectedLevel", 3);
    store->SetFloat("volume", 0.25f);
    store->SetString("level1", "unlocked");
    // Changed and changed back within the frame: the database already holds it.
    store->SetInt("selectedLevel", 4);
    store->SetInt("selectedLevel", 3);
    // Checked before Commit, so it shows that the comparison with the stored value happens on each
    // Set call and is not put off until the commit.
    EXPECT_EQ(sqlite.PendingChanges(), 0u);
    store->Commit();
  }
  EXPECT_EQ(sqlite.TransactionsCommitted(), transactions);
  EXPECT_TRUE(Snapshot(File()) == before);

  // A real change must still go through, which shows that the quiet loop above was not due to a
  // store that had stopped writing.
  store->SetInt("selectedLevel", 5);
  store->Commit();
  EXPECT_EQ(sqlite.TransactionsCommitted(), transactions + 1);
}

TEST_F(SqlitePrefsStoreTest, KeysAndValuesWithSqlTextAreStoredLiterally) {
  // The explicit length 10 keeps the NUL byte and what follows it (3 + 1 + 6); a plain literal
  // would end at "nul".
  const std::vector<std::string> keys = {
      "it's", "\"quoted\"", "'; DROP TABLE prefs; --",      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "?1",   "%_*",        std::string("nul\0inside", 10), "ключ 🔑",
  };
  {
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], static_cast<int32_t>(i));
      // The value is the next key in the list, and the last one wraps round to the first, so the
      // same awkward texts are tried as values too. Eight keys with an int and a string each make
      // 16 rows.
      store->SetString(keys[i], keys[(i + 1) % keys.size()]);
    }
    store->Commit();
  }
  EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs"), std::to_string(keys.size() * 2));
  auto store = Open();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int32_t>(i)) << keys[i];
    EXPECT_EQ(store->GetString(keys[i]), keys[(i + 1) % keys.size()]) << keys[i];
  }
  // Finding a value here would mean that the key with the NUL byte had been cut off at it.
  EXPECT_EQ(store->GetInt("nul"), std::nullopt);
  EXPECT_EQ(store->Entries().size(), keys.size() * 2);
}

// A child process writes a counter (and three more keys holding the same frame number) every
// frame and commits, reporting each committed frame through a pipe; it is killed with SIGKILL
// mid-run. The store must then be intact and hold a whole frame no older than the last reported.
TEST_F(SqlitePrefsStoreTest, KilledMidRunLosesAtMostTheLastFrame) {
  // The rounds share one directory, so each later child opens the files left by the previous kill
  // and goes on counting from there.
  for (int round = 0; round < 4; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = SqlitePrefsStore::Open(dir.path(), [](const std::string&) {});
      // The child leaves with _exit, which skips the destructors and the gtest exit work it
      // inherited from the parent. The codes 3 and 4 would show up in the status check below.
      if (!dynamic_cast<SqlitePrefsStore*>(store.get())) _exit(3);
      for (int32_t frame = store->GetInt("counter").value_or(0) + 1;; ++frame) {
        store->SetInt("counter", frame);
        store->SetInt("same", frame);
        store->SetFloat("same", static_cast<float>(frame));
        store->SetString("text", "frame " + std::to_string(frame));
        store->Commit();
        // Sent only after Commit has returned, so a number that reaches the parent stands for a
        // commit that was already done.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    }
    // The parent must drop its own copy of the write end, or read would never report the end of
    // the pipe after the child dies.
    close(fds[1]);
    int32_t reported = 0, first = 0, frame = 0;
    int frames = 0;
    // Gives 150, 187, 224 and 261 frames, so the kill comes at a different point of the run in
    // each round.
    const int killAfter = 150 + round * 37;
    // Keeps reading after the kill, because frames the child reported before it died may still be
    // in the pipe. The loop ends when the pipe is empty and its write end is closed.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
      if (frames++ == 0) first = frame;
      reported = frame;
      if (frames == killAfter) kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child and makes sure it is gone before its files are opened.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(frames, killAfter);

    EXPECT_EQ(RawQuery(File(), "PRAGMA integrity_check"), "ok");
    auto store = Open();
    ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
    EXPECT_TRUE(log.lines.empty()) << log.all();
    // The -1 makes a missing counter fail the next check, since reported frames start at 1 or
    // higher.
    const int32_t counter = store->GetInt("counter").value_or(-1);
    EXPECT_GE(counter, reported) << "round " << round << " (first frame " << first << ")";
    // The kill can land between Commit and write, so the store may be one frame ahead of the last
    // report. With 200 reported, 200 and 201 both pass.
    EXPECT_LE(counter, reported + 1) << "round " << round;
    // All four values were set in one commit, so a mix of two frames would mean that a transaction
    // was applied in part.
    EXPECT_EQ(store->GetInt("same"), counter);
    EXPECT_EQ(store->GetFloat("same"), static_cast<float>(counter));
    EXPECT_EQ(store->GetString("text"), "frame " + std::to_string(counter));
  }
}

TEST_F(SqlitePrefsStoreTest, GarbageFileIsMovedAsideAndAFreshStoreOpens) {
  std::string garbage;
  // A fixed sequence, the same on each run. It starts with the bytes 13 and 151, which do not
  // match the header of an SQLite file.
  for (int i = 0; i < 10000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 251);
  WriteFile(File(), garbage);
  WriteFile(File().string() + "-wal", "not a wal either");

  auto store = Open();
  ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("prefs: error:"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("corrupt"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("moved it aside"), std::string::npos) << log.lines[0];
  EXPECT_TRUE(store->Entries().empty());

  std::vector<fs::path> copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), garbage);
  // Its write-ahead log went along untouched (and the -shm index, when SQLite made one).
  EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), "not a wal either");
  // At most the database, its -wal and its -shm.
  EXPECT_LE(CorruptCopies(dir.path(), true).size(), 3u);
  EXPECT_NE(log.lines[0].find(copies[0].string()), std::string::npos) << log.lines[0];

  store->SetInt("fresh", 1);
  store->Commit();
  // Closes the first store before the file is opened again. The log must still hold one line
  // afterwards, so the fresh file was accepted without complaint.
  store.reset();
  EXPECT_EQ(Open()->GetInt("fresh"), 1);
  EXPECT_EQ(log.lines.size(), 1u) << log.all();
}

TEST_F(SqlitePrefsStoreTest, SecondCorruptionGetsItsOwnName) {
  for (int i = 0; i < 2; ++i) {
    WriteFile(File(), std::string(5000, 'x'));
    auto store = Open();
    ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  }
  // Both copies must still be there, so the second move may not overwrite the first.
  EXPECT_EQ(CorruptCopies(dir.path()).size(), 2u);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SqlitePrefsStoreTest, DamagedPagesFailQuickCheckAndAreMovedAside) {
  {
    auto store = Open();
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    store->Commit();
  }  // closing checkpoints everything into the main file
  std::string bytes = ReadFile(File());
  // Guards the loop below, which overwrites bytes 20480 to 49151. The values alone take 2000 * 100
  // = 200000 bytes, well above the 81920 asked for here.
  ASSERT_GT(bytes.size(), 4096u * 20);
  // The start of the file stays intact, so it still looks like an SQLite database and the damage
  // shows only when its pages are checked.
  for (size_t i = 4096 * 5; i < 4096 * 12; ++i) bytes[i] = static_cast<char>(i * 31);
  WriteFile(File(), bytes);

  auto store = Open();
  ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("corrupt"), std::string::npos);
  EXPECT_TRUE(store->Entries().empty());
  ASSERT_EQ(CorruptCopies(dir.path()).size(), 1u);
  // A plain bool check keeps a failure from printing the whole binary file, as EXPECT_EQ would.
  EXPECT_TRUE(ReadFile(CorruptCopies(dir.path())[0]) == bytes);  // moved as it was found
}

TEST_F(SqlitePrefsStoreTest, AnotherSchemaIsMovedAside) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Read after the connection is closed, so these are the final bytes that the moved copy must
  // match.
  const std::string original = ReadFile(File());
  auto store = Open();
  ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("not a Treadfire preferences store"), std::string::npos) << log.lines[0];
  ASSERT_EQ(CorruptCopies(dir.path()).size(), 1u);
  EXPECT_TRUE(ReadFile(CorruptCopies(dir.path())[0]) == original);  // not even switched to WAL
  EXPECT_EQ(RawQuery(CorruptCopies(dir.path())[0], "SELECT name FROM scores"), "a");
}

TEST_F(SqlitePrefsStoreTest, StoreOfANewerBuildIsLeftForThatBuild) {
  // The temporary store is destroyed at the end of this statement, and that commits the value.
  Open()->SetInt("totalMoney", 1200);
  // user_version is a number in the database header that SQLite leaves to the application. It has
  // to be raised before the bytes and time are recorded, since this changes the file.
  RawQuery(File(), "PRAGMA user_version = 2");
  const std::string before = ReadFile(File());
  const fs::file_time_type beforeTime = fs::last_write_time(File());
  SqlitePrefsStore::Status status{};
  auto store = SqlitePrefsStore::Open(dir.path(), log.logger(), &status);
  EXPECT_EQ(status, SqlitePrefsStore::Status::InMemory);
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("newer build"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("nothing will be saved"), std::string::npos) << log.lines[0];
  store->SetInt("totalMoney", 5);
  // Goes to the in-memory store only; the checks below prove that the 5 never reaches the file,
  // which still holds 1200.
  store->Commit();
  store.reset();
  EXPECT_TRUE(CorruptCopies(dir.path()).empty());
  EXPECT_TRUE(ReadFile(File()) == before);
  EXPECT_EQ(fs::last_write_time(File()), beforeTime);
  EXPECT_EQ(RawQuery(File(), "SELECT value FROM prefs WHERE key = 'totalMoney'"), "1200");
}

TEST_F(SqlitePrefsStoreTest, EmptyFileIsAFreshStore) {
  // SQLite treats a file of zero length as an empty database, so this is no corruption and must
  // not cause a log line or a moved copy.
  WriteFile(File(), "");
  auto store = Open();
  ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << log.all();
  EXPECT_TRUE(log.lines.empty()) << log.all();
  EXPECT_TRUE(CorruptCopies(dir.path()).empty());
}

TEST_F(SqlitePrefsStoreTest, DirectoryWhereTheFileShouldBeIsLeftAlone) {
  fs::create_directory(File());
  // A file inside shows that the directory is neither replaced nor emptied.
  WriteFile(File() / "keep", "x");
  SqlitePrefsStore::Status status{};
  auto store = SqlitePrefsStore::Open(dir.path(), log.logger(), &status);
  EXPECT_EQ(status, SqlitePrefsStore::Status::InMemory);
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("nothing will be saved"), std::string::npos) << log.lines[0];
  EXPECT_TRUE(CorruptCopies(dir.path()).empty());
  EXPECT_EQ(ReadFile(File() / "keep"), "x");
  store->SetInt("x", 1);  // the game plays on
  EXPECT_EQ(store->GetInt("x"), 1);
}

TEST_F(SqlitePrefsStoreTest, ErrorsGoToStderrWithoutALogger) {
  WriteFile(File(), std::string(5000, 'x'));
  ::testing::internal::CaptureStderr();
  auto store = SqlitePrefsStore::Open(dir.path());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("prefs: error: "), std::string::npos) << err;
  EXPECT_NE(err.find("moved it aside"), std::string::npos) << err;
}

TEST_F(SqlitePrefsStoreTest, UnusableDataDirectoryGivesAnInMemoryStore) {
  fs::path notADir = dir.path() / "file";
  WriteFile(notADir, "x");
  // No directory can be created below a regular file, whatever rights the user has, so this fails
  // for root as well.
  auto store = SqlitePrefsStore::Open(notADir / "sub", log.logger());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("in-memory"), std::string::npos) << log.lines[0];
  store->SetInt("still", 1);  // the game keeps running
  store->Commit();
  EXPECT_EQ(store->GetInt("still"), 1);
}

TEST_F(SqlitePrefsStoreTest, FailedCommitIsLoggedOnceAndRetried) {
  auto store = Open();
  auto& sqlite = Sqlite(*store);
  store->SetInt("before", 1);
  store->Commit();

  // Another connection holds the write lock, so the commit cannot happen.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and block
  // nothing yet.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("coins", 100);
  store->SetString("level2", "unlocked");
  store->Commit();
  // The second failure must not add a log line, or a lasting error would repeat its message on
  // each frame.
  store->Commit();
  EXPECT_EQ(sqlite.PendingChanges(), 2u);
  EXPECT_EQ(sqlite.TransactionsCommitted(), 1u);
  ASSERT_EQ(log.lines.size(), 1u) << log.all();
  EXPECT_NE(log.lines[0].find("prefs: error: commit"), std::string::npos) << log.lines[0];
  EXPECT_EQ(store->GetInt("coins"), 100);  // the game still sees its writes

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Replaces the pending 100, so the retry writes the newest value, 150, together with the
  // untouched level2.
  store->SetInt("coins", 150);
  store->Commit();
  EXPECT_EQ(sqlite.PendingChanges(), 0u);
  // Counts the commit of "before" and the successful retry; the two failed attempts add nothing.
  EXPECT_EQ(sqlite.TransactionsCommitted(), 2u);
  EXPECT_EQ(log.lines.size(), 2u) << log.all();  // and one line telling it recovered
  store.reset();

  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("coins"), 150);
  EXPECT_EQ(reopened->GetString("level2"), "unlocked");
}

// Disk full, simulated with a file size limit in a child process: the commit fails without a
// crash, the changes stay pending and go in once there is room again.
TEST_F(SqlitePrefsStoreTest, CommitOnAFullDiskIsRetried) {
  // The limit applies to the whole process, so a child takes it and the test runner stays
  // unaffected. Each check in the child has its own exit code, which the parent's assertion
  // prints.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> lines;
    auto store = SqlitePrefsStore::Open(dir.path(), [&](const std::string& l) { lines.push_back(l); });
    auto* sqlite = dynamic_cast<SqlitePrefsStore*>(store.get());
    if (!sqlite) _exit(10);
    store->SetString("small", "x");
    store->Commit();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    // Only the soft limit goes down, so the child can raise it again later. The limit counts per
    // file: 64 KiB has room for "small", but not for the 1 MiB string.
    tight.rlim_cur = 64 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(11);
    store->SetString("big", std::string(1 << 20, 'b'));
    store->Commit();
    if (sqlite->PendingChanges() != 1 || sqlite->TransactionsCommitted() != 1) _exit(12);
    if (lines.size() != 1 || lines[0].find("commit") == std::string::npos) _exit(13);
    // The value must stay readable while its commit is still pending.
    if (store->GetString("big")->size() != (1u << 20)) _exit(14);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(15);
    store->Commit();
    if (sqlite->PendingChanges() != 0 || sqlite->TransactionsCommitted() != 2) _exit(16);
    // Skips the store's destructor, so the parent finds "big" only because the retried commit
    // itself had written it.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = Open();
  EXPECT_EQ(store->GetString("small"), "x");
  EXPECT_EQ(store->GetString("big"), std::string(1 << 20, 'b'));
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

}  // namespace
}  // namespace tf
