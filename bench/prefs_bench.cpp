// The preferences writes of a frame and their commit, on the SQLite store in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "tf-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store_ = tf::SqlitePrefsStore::Open(dir_, [](const std::string& line) { std::cerr << line << "\n"; });
    if (!dynamic_cast<tf::SqlitePrefsStore*>(store_.get())) std::abort();
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  tf::PrefsStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<tf::PrefsStore> store_;
};

const std::string kKeys[10] = {"totalMoney",  "totalScore", "selectedLevel", "selectedCar", "levelkill3",
                               "levelscore3", "xp",         "rank",          "soundKey",    "musicKey"};

// A frame that changes ten values (the most the game's rules write in one frame), then commits.
void BM_FrameTenWritesAndCommit(benchmark::State& state) {
  BenchStore bench;
  tf::PrefsStore& store = bench.store();
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const std::string& key : kKeys) store.SetInt(key, frame);
    store.Commit();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_FrameTenWritesAndCommit);

// The same through the PlayerPrefs facade, as the rules call it, with a string among the values.
void BM_FrameTenWritesAndSaveThroughPlayerPrefs(benchmark::State& state) {
  BenchStore bench;
  tf::PlayerPrefs::Bind(&bench.store());
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 9; ++i) tf::PlayerPrefs::SetInt(kKeys[i], frame);
    tf::PlayerPrefs::SetString("level" + std::to_string(frame % 20 + 1), frame % 2 ? "unlocked" : "locked");
    tf::PlayerPrefs::Save();
  }
  tf::PlayerPrefs::Bind(nullptr);
}
BENCHMARK(BM_FrameTenWritesAndSaveThroughPlayerPrefs);

// A frame whose rules rewrite ten keys with the values they already hold: no change to commit.
void BM_FrameTenSameValueWritesAndCommit(benchmark::State& state) {
  BenchStore bench;
  tf::PrefsStore& store = bench.store();
  for (const std::string& key : kKeys) store.SetInt(key, 1);
  store.Commit();
  for (auto _ : state) {
    for (const std::string& key : kKeys) store.SetInt(key, 1);
    store.Commit();
  }
}
BENCHMARK(BM_FrameTenSameValueWritesAndCommit);

// The end-of-frame commit of a frame that wrote nothing.
void BM_CommitWithNoChanges(benchmark::State& state) {
  BenchStore bench;
  tf::PrefsStore& store = bench.store();
  for (const std::string& key : kKeys) store.SetInt(key, 1);
  store.Commit();
  for (auto _ : state) store.Commit();
}
BENCHMARK(BM_CommitWithNoChanges);

}  // namespace
