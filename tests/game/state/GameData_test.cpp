/*
 * Pins down how the player's progress is stored: the key names, the strings written for levels and
 * cars, and the numbers behind the GameData accessors. The GameData cases write through GameData
 * or PlayerPrefs, usually call Reopen, and then read back through either side, so a value must
 * survive the store as well as the call. The same cases run on the in-memory store and on SQLite,
 * which must behave alike. The last three tests leave GameData aside and check the in-memory store
 * and the switching between stores.
 */
#include "game/state/GameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "backends/prefs_sqlite/TempDir.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Levels are numbered from 1, cars below from 0, so the valid keys are level1 to level20 and car0
// to car14.
std::string LevelKey(int n) { return "level" + std::to_string(n); }
std::string CarKey(int i) { return "car" + std::to_string(i); }

// Every test runs twice: on the process-wide in-memory store that PlayerPrefs falls back to, and
// on an SQLite store bound to PlayerPrefs (reopened by Reopen()).
class GameDataTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    PlayerPrefs::Bind(nullptr);
    PlayerPrefs::ResetForTests();
    if (Sqlite()) Reopen();
  }
  // PlayerPrefs is given a plain pointer to store_, so it has to be unbound here, before the
  // fixture destroys the store.
  void TearDown() override {
    PlayerPrefs::Bind(nullptr);
    PlayerPrefs::ResetForTests();
  }
  bool Sqlite() const { return std::string(GetParam()) == "sqlite"; }
  // Commits and, on SQLite, reopens the store from disk.
  void Reopen() {
    PlayerPrefs::Save();
    if (!Sqlite()) return;
    // The order matters: unbind first so that PlayerPrefs never points at a closed store, then
    // close the old store before opening the same directory again. On the first call store_ is
    // still empty and the reset does nothing. A line the store reports while opening fails the
    // test.
    PlayerPrefs::Bind(nullptr);
    store_.reset();
    store_ = SqlitePrefsStore::Open(dir_.path(), [](const std::string& line) { ADD_FAILURE() << line; });
    PlayerPrefs::Bind(store_.get());
  }

  // Declared before store_ because members are destroyed in reverse: the store closes first, and
  // only then does its directory go.
  testing::TempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_P(GameDataTest, ConstantsHoldTheStoredKeyNamesAndSizes) {
  EXPECT_STREQ(GameData::selectedCar, "selectedCar");
  EXPECT_STREQ(GameData::selectedLevel, "selectedLevel");
  EXPECT_STREQ(GameData::totalScore, "totalScore");
  EXPECT_STREQ(GameData::totalMoney, "totalMoney");
  EXPECT_STREQ(GameData::soundKey, "soundKey");
  EXPECT_STREQ(GameData::musicKey, "musicKey");
  EXPECT_STREQ(GameData::level, "level");
  EXPECT_STREQ(GameData::car, "car");
  EXPECT_EQ(GameData::totalLevels, 20);
  EXPECT_EQ(GameData::totalCars, 15);
  EXPECT_STREQ(GameData::levelkill, "levelkill");
  EXPECT_STREQ(GameData::levelscore, "levelscore");
  EXPECT_STREQ(GameData::totalUnlockedLevels, "totalUnlockedLevels");
  // Fixes the type as well as the value, so a change to another integer width stops the build.
  static_assert(std::is_same_v<decltype(GameData::totalLevels), const int32_t>);
  EXPECT_EQ(LevelKey(20), "level20");
  EXPECT_EQ(CarKey(0), "car0");
  EXPECT_EQ(GameData::levelkill + std::to_string(7), "levelkill7");
}

TEST_P(GameDataTest, FreshInstallReadsZeroAndEmpty) {
  EXPECT_EQ(PlayerPrefs::GetInt("selectedCar"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("selectedLevel"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("totalScore"), 0);
  EXPECT_EQ(PlayerPrefs::GetString(LevelKey(1)), "");
  EXPECT_EQ(PlayerPrefs::GetString(CarKey(0)), "");
  EXPECT_EQ(GameData::GetSelectedCar(), 0);
  EXPECT_EQ(GameData::GetSelectedLevel(), 0);
  EXPECT_EQ(GameData::GetSoundKey(), 0);
  EXPECT_EQ(GameData::GetMusicKey(), 0);
  EXPECT_EQ(GameData::GetTotalUnlockedLevels(), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundKey"), 0.0f);
  // Reading a missing key must not create it, so after all these reads the store is still empty.
  EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());
}

TEST_P(GameDataTest, LockAllLevelsLeavesOnlyLevelOne) {
  // Starting from twenty unlocked levels shows that locking overwrites old values and does not
  // just fill in missing ones.
  GameData::UnlockAllLevels();
  PlayerPrefs::SetInt("totalMoney", 900);
  PlayerPrefs::SetString(CarKey(3), "unlocked");
  Reopen();
  GameData::LockAllLevels();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString(LevelKey(1)), "unlocked");
  for (int n = 2; n <= 20; ++n) EXPECT_EQ(PlayerPrefs::GetString(LevelKey(n)), "locked") << n;
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelKey(0)));
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelKey(21)));
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 900);  // nothing else is touched
  EXPECT_EQ(PlayerPrefs::GetString(CarKey(3)), "unlocked");
  // Twenty levels, the money and one car make 22, so no stray key was written.
  EXPECT_EQ(PlayerPrefs::Store().Entries().size(), 22u);
}

TEST_P(GameDataTest, UnlockAllLevelsWritesLevelsOneToTwenty) {
  GameData::LockAllLevels();
  GameData::UnlockAllLevels();
  Reopen();
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(PlayerPrefs::GetString(LevelKey(n)), "unlocked") << n;
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelKey(0)));
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelKey(21)));
  // The number in a key has no leading zero; code that padded it would read a key that nobody
  // writes.
  EXPECT_FALSE(PlayerPrefs::HasKey("level01"));
  EXPECT_EQ(PlayerPrefs::Store().Entries().size(), 20u);
}

TEST_P(GameDataTest, UnlockAllCarsWritesIndexesZeroToFourteen) {
  GameData::UnlockAllCars();
  Reopen();
  for (int i = 0; i <= 14; ++i) EXPECT_EQ(PlayerPrefs::GetString(CarKey(i)), "unlocked") << i;
  // Index 14 is the last of the 15 cars, and car15 just past it must not exist.
  EXPECT_EQ(PlayerPrefs::GetString(CarKey(14)), "unlocked");
  EXPECT_FALSE(PlayerPrefs::HasKey(CarKey(15)));
  EXPECT_FALSE(PlayerPrefs::HasKey("car-1"));
  EXPECT_EQ(PlayerPrefs::Store().Entries().size(), 15u);
}

TEST_P(GameDataTest, OnlyTheExactStringUnlockedUnlocks) {
  // The rules compare with "unlocked" themselves; the store must hand back exactly what was
  // written, letter case and spacing included, and nothing normalises it.
  const char* values[] = {"locked", "Unlocked", "UNLOCKED", "unlocked ", " unlocked", "unlock", ""};
  // The seven near misses go to level2 up to level8, which leaves n at 9 for the one exact value.
  // The second pass starts again from 2 to meet the same keys.
  int n = 2;
  for (const char* value : values) PlayerPrefs::SetString(LevelKey(n++), value);
  PlayerPrefs::SetString(LevelKey(n), "unlocked");
  Reopen();
  n = 2;
  for (const char* value : values) {
    std::string stored = PlayerPrefs::GetString(LevelKey(n++));
    EXPECT_EQ(stored, value);
    EXPECT_NE(stored, "unlocked");
  }
  EXPECT_EQ(PlayerPrefs::GetString(LevelKey(n)), "unlocked");
}

TEST_P(GameDataTest, MenuStartRewritesLevelOneAndCarZero) {
  // Both keys start as locked, so the test shows that the rewrite replaces a stored value and does
  // not only serve a fresh install.
  PlayerPrefs::SetString(LevelKey(1), "locked");
  PlayerPrefs::SetString(CarKey(0), "locked");
  Reopen();
  // What the menu scene does at every start.
  PlayerPrefs::SetString("level" + std::string("1"), "unlocked");
  PlayerPrefs::SetString("car" + std::string("0"), "unlocked");
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString(LevelKey(1)), "unlocked");
  EXPECT_EQ(PlayerPrefs::GetString(CarKey(0)), "unlocked");
}

TEST_P(GameDataTest, AccessorsAndDirectStoreReachTheSameValues) {
  GameData::SetSelectedCar(4);
  GameData::SetSelectedLevel(12);
  GameData::SetSoundKey(1);
  GameData::SetMusicKey(1);
  GameData::SetTotalUnlockedLevels(9);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("selectedCar"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("selectedLevel"), 12);
  EXPECT_EQ(PlayerPrefs::GetInt("soundKey"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("musicKey"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("totalUnlockedLevels"), 9);

  // The second half goes the other way, from the store to the accessors, with values that differ
  // from the first half so that an old one cannot pass. Car 15 lies past the last index and the
  // music value 2 is neither 0 nor 1, yet both come back unchanged.
  PlayerPrefs::SetInt("selectedCar", 15);
  PlayerPrefs::SetInt("selectedLevel", 20);
  PlayerPrefs::SetInt("soundKey", 0);
  PlayerPrefs::SetInt("musicKey", 2);
  PlayerPrefs::SetInt("totalUnlockedLevels", 20);
  Reopen();
  EXPECT_EQ(GameData::GetSelectedCar(), 15);
  EXPECT_EQ(GameData::GetSelectedLevel(), 20);
  EXPECT_EQ(GameData::GetSoundKey(), 0);
  EXPECT_EQ(GameData::GetMusicKey(), 2);
  EXPECT_EQ(GameData::GetTotalUnlockedLevels(), 20);
}

// One key name holds a float and an int side by side, and writing either must leave the other
// alone. The second half writes them in the opposite order, so neither order may lose a value.
TEST_P(GameDataTest, SoundKeyKeepsVolumeAndSwitchApart) {
  PlayerPrefs::SetFloat("soundKey", 0.6f);  // the volume control
  GameData::SetSoundKey(1);                 // the sound switch
  Reopen();
  // Compared exactly, since the store has to return the very same float, on SQLite also after a
  // reopen.
  EXPECT_EQ(PlayerPrefs::GetFloat("soundKey"), 0.6f);
  EXPECT_EQ(GameData::GetSoundKey(), 1);
  GameData::SetSoundKey(0);
  PlayerPrefs::SetFloat("soundKey", 1.0f);
  Reopen();
  EXPECT_EQ(GameData::GetSoundKey(), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundKey"), 1.0f);
  EXPECT_TRUE(PlayerPrefs::HasKey("soundKey"));
}

TEST_P(GameDataTest, ValuesAreUsedAsStored) {
  // A negative balance and a level beyond 20 are neither clamped nor refused, so code that uses
  // them has to cope with such values itself.
  PlayerPrefs::SetInt("totalMoney", -5);
  PlayerPrefs::SetInt("selectedLevel", 99);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), -5);
  EXPECT_EQ(GameData::GetSelectedLevel(), 99);
}

// The names must stay as they are: Sqlite() compares against "sqlite", and the lambda uses them as
// the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Stores, GameDataTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return std::string(info.param); });

// The fallback store behind PlayerPrefs when nothing is bound.
TEST(PlayerPrefsFallback, ResetForTestsEmptiesIt) {
  PlayerPrefs::Bind(nullptr);
  PlayerPrefs::SetInt("x", 1);
  PlayerPrefs::SetFloat("x", 2.5f);
  EXPECT_TRUE(PlayerPrefs::HasKey("x"));
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("x"), 2.5f);
  PlayerPrefs::ResetForTests();
  // HasKey answers for a key of either kind, so this shows that both the int and the float are
  // gone.
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());
}

TEST(PlayerPrefsFallback, BindSwitchesStoresAndNullGoesBack) {
  PlayerPrefs::Bind(nullptr);
  PlayerPrefs::ResetForTests();
  PlayerPrefs::SetInt("where", 1);
  auto other = MakeMemoryPrefsStore();
  PlayerPrefs::Bind(other.get());
  // Binding switches to the other store without copying, so the key written before is not visible
  // here.
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetInt("where", 2);
  // Deleting a key that does not exist must do no harm.
  PlayerPrefs::DeleteKey("nothing");
  EXPECT_EQ(&PlayerPrefs::Store(), other.get());
  // Goes back to the fallback store while the other one is still alive, since PlayerPrefs does not
  // own it. Each store has kept its own value, 1 and 2.
  PlayerPrefs::Bind(nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  EXPECT_EQ(other->GetInt("where"), 2);
  // The fallback store is shared by the whole process, so it is emptied for the tests that follow.
  PlayerPrefs::ResetForTests();
}

TEST(PlayerPrefsFallback, EntriesAreSortedByKeyThenKindAsText) {
  auto store = MakeMemoryPrefsStore();
  // Written out of order on purpose: the list must come back as a before b, and within a as int,
  // float, string.
  store->SetString("b", "text");
  store->SetFloat("a", 0.1f);
  store->SetInt("a", -3);
  store->SetString("a", "s");
  std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].kind, PrefKind::Int);
  EXPECT_EQ(entries[0].text, "-3");
  EXPECT_EQ(entries[1].kind, PrefKind::Float);
  // The float is given as the short text 0.1, not with the extra digits of its binary value.
  EXPECT_EQ(entries[1].text, "0.1");
  EXPECT_EQ(entries[2].kind, PrefKind::String);
  EXPECT_EQ(entries[3].key, "b");
  EXPECT_STREQ(PrefKindName(PrefKind::Int), "int");
  EXPECT_STREQ(PrefKindName(PrefKind::Float), "float");
  EXPECT_STREQ(PrefKindName(PrefKind::String), "string");
  // Deleting a key removes it in all three kinds at once, which leaves only b of the four entries.
  store->DeleteKey("a");
  EXPECT_EQ(store->Entries().size(), 1u);
}

}  // namespace
}  // namespace tf
