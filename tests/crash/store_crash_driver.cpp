// Kills the headless game with SIGKILL at random moments of a scripted session that keeps writing
// its store (start-up, menus, a battle played by the bot, the level's rewards), and after every kill
// checks that the store is intact, that nothing committed before the kill is lost, that it was
// never moved aside and that the next launch starts on it without a store error.
//
//   store_crash_driver --bin treadfire --work DIR --kills N [--seed S]
//
// The moment of each kill is the K-th line the game prints (K drawn at random), so kills land
// anywhere from the first frame to the last commit without the driver timing anything.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first launch opens the welcome gift (and counts the first session); every later one plays
// level 1 with the bot.
constexpr const char* kFirstLaunch = "frames 1\nexpect-pref SessionCount 1\n";
constexpr const char* kSession =
    "network off\nwait 8.2\nexpect-scene Menu\nclick PlayBtn\nwait 1\nclick SelectBtn\nwait 1\nclick playBtn\n"
    "wait 2\nexpect-scene InGame\nwait 1.5\nclick NextBtn\nclick PlayBtn\nautoplay on\nwait 60\n"
    "expect-pref level2 unlocked\nautoplay off\n";
constexpr const char* kStartOnly = "frames 1\n";
// Values the session only ever raises: after a kill none may be below what was committed.
const char* const kRisingKeys[] = {"SessionCount", "totalMoney", "totalScore"};
constexpr int kFirstLaunchEvery = 10;
constexpr int kFirstLaunchLines = 12;
constexpr int kMaxLinesBeforeKill = 230;  // a whole session prints about 225

struct Options {
  std::string bin;
  fs::path work;
  int kills = 100;
  uint64_t seed = std::random_device{}();
};

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--bin") {
      options.bin = value;
    } else if (name == "--work") {
      options.work = value;
    } else if (name == "--kills") {
      options.kills = std::atoi(value.c_str());
    } else if (name == "--seed") {
      options.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else {
      return std::nullopt;
    }
  }
  if (options.bin.empty() || options.work.empty() || options.kills <= 0) return std::nullopt;
  return options;
}

using Rows = std::map<std::string, std::string>;  // "key/kind" -> value text

// The committed rows, read through a connection of its own (read-only while the game runs).
std::optional<Rows> ReadRows(const fs::path& file, bool readOnly, std::string& error) {
  sqlite3* db = nullptr;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, 2000);
  Rows rows;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* t = sqlite3_column_text(stmt, column);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
    };
    rows[text(0) + "/" + text(1)] = text(2);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_close(db);
  return rows;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
          return 0;
        },
        &verdict, nullptr);
  } else {
    verdict = db ? sqlite3_errmsg(db) : "cannot open";
  }
  sqlite3_close(db);
  return verdict;
}

long Number(const Rows& rows, const std::string& key) {
  auto found = rows.find(key + "/int");
  return found == rows.end() ? 0 : std::atol(found->second.c_str());
}

struct Run {
  bool killed = false;
  int status = -1;  // exit status when not killed
  std::string output;
  std::optional<Rows> committed;  // read the moment before the kill
};

// Runs the game on `dataDir` with `script`; when `killAtLine` > 0 it is killed once it has printed
// that many lines, right after the store's committed rows were read.
Run Launch(const Options& options, const fs::path& dataDir, const fs::path& script, int killAtLine,
           const std::vector<std::string>& extra = {}) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<std::string> args = {options.bin,      "--headless", "--data-dir",
                                     dataDir.string(), "--script",   script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(options.bin.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  char buffer[8192];
  int lines = 0;
  while (std::fgets(buffer, sizeof buffer, in)) {
    run.output += buffer;
    if (killAtLine > 0 && ++lines == killAtLine) {
      std::string error;
      run.committed = ReadRows(dataDir / "prefs.sqlite3", true, error);
      kill(pid, SIGKILL);
      run.killed = true;
      break;
    }
  }
  std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!run.killed) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class Driver {
 public:
  explicit Driver(Options options) : options_(std::move(options)), rng_(options_.seed) {}

  int Main() {
    std::cout << "store crash driver: " << options_.kills << " kills, seed " << options_.seed << std::endl;
    fs::remove_all(options_.work);
    fs::create_directories(options_.work);
    Write("first.scenario", kFirstLaunch);
    Write("session.scenario", kSession);
    Write("start.scenario", kStartOnly);
    // The store as the first launch leaves it: every session starts from here, so that the
    // scripted clicks meet the same pages each time.
    Run first = Launch(options_, Template(), Script("first"), 0);
    if (first.status != 0) {
      Fail(0, "the first launch failed:\n" + first.output);
      return 1;
    }

    int completed = 0, kills = 0;
    for (int round = 0; kills < options_.kills && failures_ < 5; ++round) {
      fs::remove_all(DataDir());
      Rows before;
      Run run;
      if (round % kFirstLaunchEvery == 0) {
        // A kill while the very first store is being made.
        run = Launch(options_, DataDir(), Script("first"), Draw(kFirstLaunchLines));
      } else {
        fs::copy(Template(), DataDir(), fs::copy_options::recursive);
        std::string error;
        before = ReadRows(DataDir() / "prefs.sqlite3", false, error).value_or(Rows{});
        run = Launch(options_, DataDir(), Script("session"), Draw(kMaxLinesBeforeKill));
      }
      kills += run.killed ? 1 : 0;
      if (!run.killed) {
        ++completed;
        if (run.status != 0) {
          Fail(round,
               "a launch that was not killed ended with status " + std::to_string(run.status) + ":\n" + run.output);
        }
      }
      CheckAfter(round, run, before);
    }
    std::cout << "store crash driver: " << kills << " kills mid-run, " << completed << " runs ended before their kill, "
              << failures_ << " failures (seed " << options_.seed << ")" << std::endl;
    return failures_ == 0 ? 0 : 1;
  }

 private:
  fs::path DataDir() const { return options_.work / "data"; }
  fs::path Template() const { return options_.work / "template"; }
  fs::path Script(const std::string& name) const { return options_.work / (name + ".scenario"); }
  void Write(const std::string& name, const char* text) { std::ofstream(options_.work / name) << text; }
  int Draw(int maxLine) { return std::uniform_int_distribution<int>(1, maxLine)(rng_); }

  void Fail(int round, const std::string& what) {
    ++failures_;
    std::cout << "round " << round << ": FAILED: " << what << std::endl;
  }

  // The store after a kill: intact, not moved aside, holding everything committed before the kill,
  // and the game starts on it without a store error.
  void CheckAfter(int round, const Run& run, const Rows& before) {
    const fs::path file = DataDir() / "prefs.sqlite3";
    if (fs::exists(file)) {
      const std::string verdict = IntegrityCheck(file);
      if (verdict != "ok") Fail(round, "integrity_check: " + verdict);
    }
    Run next = Launch(options_, DataDir(), Script("start"), 0, {"--dump-prefs"});
    if (next.status != 0) Fail(round, "the game does not start on the store:\n" + next.output);
    for (const char* bad : {"prefs: error", "corrupt", "read-only", "already running"}) {
      if (next.output.find(bad) != std::string::npos) {
        Fail(round, std::string("the next launch logged '") + bad + "':\n" + next.output);
      }
    }
    for (const auto& entry : fs::directory_iterator(DataDir())) {
      if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt")) {
        Fail(round, "the store was moved aside: " + entry.path().string());
      }
    }
    std::string error;
    std::optional<Rows> now = ReadRows(file, false, error);
    if (!now) {
      Fail(round, "the store cannot be read: " + error);
      return;
    }
    // Nothing committed is lost: not what the session started on, not what was committed the
    // moment before the kill. The launch after it counts one session more.
    for (const Rows* committed : {&before, run.committed ? &*run.committed : nullptr}) {
      if (committed == nullptr) continue;
      for (const auto& [key, value] : *committed) {
        if (!now->count(key)) Fail(round, "committed " + key + " = " + value + " is gone");
      }
      for (const char* key : kRisingKeys) {
        const long was = Number(*committed, key) + (std::string(key) == "SessionCount" ? 1 : 0);
        if (Number(*now, key) < was) {
          Fail(round, std::string(key) + " is " + std::to_string(Number(*now, key)) + ", below the committed " +
                          std::to_string(was));
        }
      }
    }
  }

  Options options_;
  std::mt19937_64 rng_;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::cerr << "usage: store_crash_driver --bin TREADFIRE --work DIR --kills N [--seed S]\n";
    return 2;
  }
  return Driver(*options).Main();
}
