#pragma once
// A fresh XP state over the in-memory preferences store, with the game's resources read from a
// temporary folder holding a small four-line XP table (targets 100, 250, 500) and its rank titles.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backends/prefs_sqlite/TempDir.h"
#include "game/GameClassState.h"
#include "game/progression/XpManager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"

namespace tf::testing {

class XpFixture : public ::testing::Test {
 protected:
  static constexpr const char* kSmallTable = "0\n100\n250\n500\n";  // top rank 3, top target 500, total 850
  static constexpr const char* kSmallTitles = "None\nRookie\nGunner\nCommander\nPrestige\n";

  void SetUp() override {
    ResetProcessState();
    ResetGameClassState();
    Resources::SetRoot(dir_.path());
    WriteResource("XPData/XPData.txt", kSmallTable);
    WriteResource("RankData/RankData.txt", kSmallTitles);
  }
  void TearDown() override {
    ResetGameClassState();
    ResetProcessState();
  }

  void WriteResource(const std::string& path, const std::string& text) {
    std::filesystem::path file = dir_.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void RemoveResource(const std::string& path) { std::filesystem::remove(dir_.path() / path); }

  // A player at `rank` with `curXP` in it, as the XP screens leave the store before the rules run.
  void Saved(int32_t rank, int32_t curXP) {
    PlayerPrefs::SetInt("Rank", rank);
    PlayerPrefs::SetInt("NextRank", rank + 1);
    PlayerPrefs::SetInt("CurXP", curXP);
    PlayerPrefs::SetInt("MaxXpLevel", 500);
  }
  static int32_t Int(const char* key) { return PlayerPrefs::GetInt(key); }
  static std::string Str(const char* key) { return PlayerPrefs::GetString(key); }

  TempDir dir_;
};

}  // namespace tf::testing
