// Faults around the store that must never cost the player's saved progress: files the game may
// not write, a full disk, a read-only mount, rows written by another tool, a second game on the
// same data directory and a commit that fails at exit. Real files, permissions and mounts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "backends/prefs_sqlite/TempDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Status = SqlitePrefsStore::Status;
using testing::TempDir;

constexpr uid_t kNobody = 65534;

// Every file of the directory with its bytes: what "left where it is" means.
std::map<std::string, std::string> DirectoryContents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

std::string Query(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* text, int, char** values, char**) {
          auto* s = static_cast<std::string*>(text);
          if (!s->empty()) *s += ";";
          *s += values[0] ? values[0] : "NULL";
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(db);
  return out;
}

// A player's progress after a few sessions.
void SaveProgress(const fs::path& dir) {
  auto store = SqlitePrefsStore::Open(dir, [](const std::string& line) { ADD_FAILURE() << line; });
  store->SetInt("totalMoney", 1200);
  store->SetInt("SessionCount", 5);
  store->SetString("IsGotWelcomeGift", "true");
  store->Commit();
}

// What a game made of its store, seen from outside.
struct Opened {
  Status status = Status::Saving;
  int32_t coins = -1;
  int32_t sessions = -1;
  std::string log;
};

// Opens the store in a child process, as `nobody` when `asNobody` (root may write any file; a
// player may not), plays one session there (counts it, spends coins) and reports.
Opened OpenAndPlay(const fs::path& dir, bool asNobody) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(20);
    std::string log;
    Status status{};
    int32_t coins = -1, sessions = -1;
    {
      auto store = SqlitePrefsStore::Open(
          dir, [&](const std::string& line) { log += line + "\n"; }, &status);
      coins = store->GetInt("totalMoney").value_or(0);
      sessions = store->GetInt("SessionCount").value_or(0);
      store->SetInt("SessionCount", sessions + 1);
      store->SetInt("totalMoney", coins - 100);
      store->Commit();
    }
    std::string report = std::to_string(static_cast<int>(status)) + " " + std::to_string(coins) + " " +
                         std::to_string(sessions) + "\n" + log;
    if (write(fds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(21);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  Opened opened;
  int status = -1;
  std::istringstream in(text);
  in >> status >> opened.coins >> opened.sessions;
  std::getline(in, opened.log);
  std::getline(in, opened.log, '\0');
  opened.status = static_cast<Status>(status);
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) opened.log += "child exited with " + std::to_string(wstatus);
  return opened;
}

// The ways a good store can be out of the game's reach, each set up on a saved store.
struct AccessCase {
  const char* name;
  std::function<void(const fs::path& dir, bool root)> deny;
  Status expected;
  int32_t coinsPlayed;  // what the game must play on
  const char* logSays;
  bool rootOnly = false;
};

// Each file that was there is still there, byte for byte (SQLite may add its -shm index).
void ExpectUnchanged(const std::map<std::string, std::string>& before, const fs::path& dir) {
  const auto after = DirectoryContents(dir);
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name << " is gone";
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : after) EXPECT_FALSE(name.starts_with("prefs.sqlite3.corrupt")) << name;
}

class StoreOutOfReachTest : public ::testing::TestWithParam<AccessCase> {};

// None of these is corruption: every file stays as it was, nothing is written, and the one error
// line says so.
TEST_P(StoreOutOfReachTest, KeepsEveryFileAndSaysNothingWillBeSaved) {
  const AccessCase& c = GetParam();
  if (c.rootOnly && geteuid() != 0) GTEST_SKIP() << "another user's file needs root to set up";
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  SaveProgress(dir);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);  // nobody may walk to the data directory
  }
  c.deny(dir, root);
  const auto before = DirectoryContents(dir);

  Opened opened = OpenAndPlay(dir, root);
  EXPECT_EQ(opened.status, c.expected) << opened.log;
  EXPECT_EQ(opened.coins, c.coinsPlayed) << opened.log;
  EXPECT_NE(opened.log.find("prefs: error:"), std::string::npos) << opened.log;
  EXPECT_NE(opened.log.find(c.logSays), std::string::npos) << opened.log;
  EXPECT_EQ(opened.log.find("corrupt"), std::string::npos) << opened.log;

  ExpectUnchanged(before, dir);
  chmod(dir.c_str(), 0755);
  chmod((dir / SqlitePrefsStore::kFileName).c_str(), 0644);
  EXPECT_EQ(Query(dir / SqlitePrefsStore::kFileName, "SELECT value FROM prefs WHERE key = 'totalMoney'"), "1200");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreOutOfReachTest,
    ::testing::Values(
        // Root owns the file and keeps it to itself; the game runs as nobody (as a player who is
        // not root it is simply a file without read permission).
        AccessCase{"AnotherUsersFile",
                   [](const fs::path& dir, bool) { chmod((dir / SqlitePrefsStore::kFileName).c_str(), 0600); },
                   Status::InMemory, 0, "nothing will be saved", true},
        AccessCase{"UnreadableFile",
                   [](const fs::path& dir, bool) { chmod((dir / SqlitePrefsStore::kFileName).c_str(), 0); },
                   Status::InMemory, 0, "nothing will be saved"},
        // The data directory and the store are readable but not writable.
        AccessCase{"ReadOnlyDataDirectory",
                   [](const fs::path& dir, bool) {
                     chmod((dir / SqlitePrefsStore::kFileName).c_str(), 0444);
                     chmod(dir.c_str(), 0555);
                   },
                   Status::ReadOnly, 1200, "changes will not be saved"},
        AccessCase{"ReadOnlyFileInAWritableDirectory",
                   [](const fs::path& dir, bool root) {
                     chmod((dir / SqlitePrefsStore::kFileName).c_str(), 0444);
                     if (root) {
                       EXPECT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
                     }
                   },
                   Status::ReadOnly, 1200, "changes will not be saved"}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// A mount of its own for the tests that need one (root only), removed at the end.
class Mount {
 public:
  Mount(const fs::path& target, const char* type, const char* source, unsigned long flags, const char* options)
      : target_(target) {
    ok_ = mount(source, target.c_str(), type, flags, options) == 0;
    error_ = std::strerror(errno);
  }
  ~Mount() {
    if (ok_) umount2(target_.c_str(), MNT_DETACH);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  bool Remount(unsigned long flags) {
    return mount(nullptr, target_.c_str(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
  }

 private:
  fs::path target_;
  bool ok_ = false;
  std::string error_;
};

TEST(StoreFaultTest, ReadOnlyBindMountIsPlayedButNotWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
  TempDir tmp;
  const fs::path dir = tmp.path() / "data", view = tmp.path() / "view";
  SaveProgress(dir);
  fs::create_directories(view);
  Mount bind(view, nullptr, dir.c_str(), MS_BIND, nullptr);
  if (!bind.ok()) GTEST_SKIP() << "cannot bind-mount here: " << bind.error();
  ASSERT_TRUE(bind.Remount(MS_BIND | MS_RDONLY)) << std::strerror(errno);
  const auto before = DirectoryContents(dir);

  Opened opened = OpenAndPlay(view, false);
  EXPECT_EQ(opened.status, Status::ReadOnly) << opened.log;
  EXPECT_EQ(opened.coins, 1200) << opened.log;
  EXPECT_EQ(opened.sessions, 5) << opened.log;
  EXPECT_NE(opened.log.find("changes will not be saved"), std::string::npos) << opened.log;
  ExpectUnchanged(before, dir);
}

// A full disk at launch: the store is played, not moved aside, and the next launch (with room
// again) still has every coin and does not count a first session.
TEST(StoreFaultTest, FullDiskAtLaunchKeepsTheStore) {
  if (geteuid() != 0) GTEST_SKIP() << "a tmpfs of its own needs root";
  TempDir tmp;
  const fs::path disk = tmp.path() / "disk";
  fs::create_directories(disk);
  Mount tmpfs(disk, "tmpfs", "tmpfs", 0, "size=512k");
  if (!tmpfs.ok()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.error();
  const fs::path dir = disk / "data";
  SaveProgress(dir);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  const auto before = DirectoryContents(dir);

  Opened opened = OpenAndPlay(dir, false);
  EXPECT_NE(opened.status, Status::InMemory) << opened.log;
  EXPECT_EQ(opened.coins, 1200) << opened.log;
  EXPECT_EQ(opened.sessions, 5) << opened.log;
  EXPECT_EQ(opened.log.find("corrupt"), std::string::npos) << opened.log;
  ExpectUnchanged(before, dir);

  fs::remove(disk / "filler");
  Opened next = OpenAndPlay(dir, false);
  EXPECT_EQ(next.status, Status::Saving) << next.log;
  EXPECT_GE(next.sessions, 5) << next.log;
  EXPECT_GE(next.coins, 1100) << next.log;  // at most the full-disk session's spending went in
}

TEST(StoreFaultTest, BadRowCostsThatRowOnly) {
  TempDir tmp;
  SaveProgress(tmp.path());
  const fs::path file = tmp.path() / SqlitePrefsStore::kFileName;
  // Another tool writes text under an int kind, past the table's rule.
  Query(file,
        "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('car3', 'int', '700');"
        " UPDATE prefs SET value = 'lots' WHERE key = 'SessionCount'");
  std::vector<std::string> lines;
  Status status{};
  auto store = SqlitePrefsStore::Open(
      tmp.path(), [&](const std::string& line) { lines.push_back(line); }, &status);
  EXPECT_EQ(status, Status::Saving);
  EXPECT_EQ(store->GetInt("totalMoney"), 1200);
  EXPECT_EQ(store->GetString("IsGotWelcomeGift"), "true");
  EXPECT_EQ(store->GetInt("car3"), std::nullopt);
  EXPECT_EQ(store->GetInt("SessionCount"), std::nullopt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("prefs: warning: skipped the value of key 'SessionCount'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'car3'"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("holds text"), std::string::npos) << lines[1];

  // Writing the key again replaces the bad row.
  store->SetInt("SessionCount", 6);
  store->Commit();
  store.reset();
  lines.clear();
  store = SqlitePrefsStore::Open(tmp.path(), [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(store->GetInt("SessionCount"), 6);
  EXPECT_EQ(lines.size(), 1u);  // only car3 is still bad
  for (const auto& entry : fs::directory_iterator(tmp.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite3.corrupt")) << entry.path();
  }
}

// Two games on one data directory used to overwrite each other's coins.
TEST(StoreFaultTest, SecondGameOnTheDataDirectoryNeitherReadsNorWrites) {
  TempDir tmp;
  std::vector<std::string> lines;
  auto first = SqlitePrefsStore::Open(tmp.path(), [](const std::string& line) { ADD_FAILURE() << line; });
  first->SetInt("totalMoney", 1000);
  first->Commit();

  Status status{};
  auto second = SqlitePrefsStore::Open(
      tmp.path(), [&](const std::string& line) { lines.push_back(line); }, &status);
  EXPECT_EQ(status, Status::AlreadyRunning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("already running on the data directory"), std::string::npos) << lines[0];
  EXPECT_EQ(second->GetInt("totalMoney"), std::nullopt);
  second->SetInt("totalMoney", 950);
  second->Commit();
  second.reset();

  first->SetInt("totalMoney", first->GetInt("totalMoney").value_or(0) + 200);
  first->Commit();
  first.reset();
  EXPECT_EQ(SqlitePrefsStore::Open(tmp.path())->GetInt("totalMoney"), 1200);
}

TEST(StoreFaultTest, SecondGameBinaryExitsWithAClearMessage) {
  TempDir tmp;
  auto held = SqlitePrefsStore::Open(tmp.path(), [](const std::string& line) { ADD_FAILURE() << line; });
  held->SetInt("totalMoney", 1200);
  held->Commit();
  const std::string command =
      std::string(TF_TREADFIRE_BIN) + " --headless --seconds 1 --data-dir " + tmp.path().string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 3) << output;
  EXPECT_NE(output.find("the game is already running on the data directory " + tmp.path().string()), std::string::npos)
      << output;
  held.reset();
  EXPECT_EQ(SqlitePrefsStore::Open(tmp.path())->GetInt("totalMoney"), 1200);
}

// A commit that cannot happen at exit is retried and, when it still fails, logged with what is lost.
TEST(StoreFaultTest, FailedCommitAtExitIsRetriedAndLogged) {
  TempDir tmp;
  std::vector<std::string> lines;
  auto store = SqlitePrefsStore::Open(tmp.path(), [&](const std::string& line) { lines.push_back(line); });
  store->SetInt("before", 1);
  store->Commit();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((tmp.path() / SqlitePrefsStore::kFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("totalMoney", 1200);
  store->Commit();  // the failure of the run is logged here...
  ASSERT_EQ(lines.size(), 1u);
  store.reset();  // ...and the loss at exit once more
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("prefs: error: 1 changes could not be saved"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("at exit"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace tf
