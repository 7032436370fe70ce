// The preferences' revision: per-frame rules skip their work while it stands still, so it must move
// with every change and with nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/prefs.h"

namespace tf {
namespace {

// Runs the preferences against an in-memory store that is rebuilt with the same three keys for
// each test. One test makes a series of writes and compares the revision before and after each;
// the other reads the store directly to see which values ended up there.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = MakeMemoryPrefsStore();
    PlayerPrefs::Bind(store_.get());
    PlayerPrefs::SetInt("Rank", 2);
    PlayerPrefs::SetFloat("Volume", 0.0f);
    PlayerPrefs::SetString("Title", "Gunner");
  }
  // PlayerPrefs is given only a raw pointer, so it is unbound here, while the store is still
  // alive; the fixture frees the store afterwards.
  void TearDown() override { PlayerPrefs::Bind(nullptr); }

  std::unique_ptr<PrefsStore> store_;
};

TEST_F(PlayerPrefsTest, RevisionMovesWithEveryChangeAndOnlyThen) {
  struct Write {
    const char* what;
    std::function<void()> make;
    bool moves;
  };
  // The rows run in order on shared state. The fourth expects the float from SetUp to survive the
  // int just written under the same key. Minus zero counts as a change although it equals zero,
  // and a repeated NaN does not although it never equals itself, so a plain == on floats would
  // fail both rows. Unbinding the store comes last because the other rows need it.
  const Write writes[] = {
      {"the same int", [] { PlayerPrefs::SetInt("Rank", 2); }, false},
      {"another int", [] { PlayerPrefs::SetInt("Rank", 3); }, true},
      {"an int where only a float is", [] { PlayerPrefs::SetInt("Volume", 0); }, true},
      {"the same float", [] { PlayerPrefs::SetFloat("Volume", 0.0f); }, false},
      {"minus zero over zero", [] { PlayerPrefs::SetFloat("Volume", -0.0f); }, true},
      {"a NaN", [] { PlayerPrefs::SetFloat("Volume", std::nanf("")); }, true},
      {"the same NaN again", [] { PlayerPrefs::SetFloat("Volume", std::nanf("")); }, false},
      {"the same string", [] { PlayerPrefs::SetString("Title", "Gunner"); }, false},
      {"another string", [] { PlayerPrefs::SetString("Title", "Commander"); }, true},
      {"an empty string where none was", [] { PlayerPrefs::SetString("Motto", ""); }, true},
      {"a key removed", [] { PlayerPrefs::DeleteKey("Title"); }, true},
      {"only a read", [] { PlayerPrefs::GetInt("Rank"); }, false},
      {"another store bound", [] { PlayerPrefs::Bind(nullptr); }, true},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    const uint64_t before = PlayerPrefs::Revision();
    write.make();
    EXPECT_EQ(PlayerPrefs::Revision() != before, write.moves);
  }
}

TEST_F(PlayerPrefsTest, SkippedRewritesLeaveTheStoredValues) {
  PlayerPrefs::SetInt("Rank", 2);
  PlayerPrefs::SetFloat("Volume", -0.0f);
  PlayerPrefs::SetString("Title", "Gunner");
  EXPECT_EQ(store_->GetInt("Rank"), 2);
  // Minus zero compares equal to zero, so only the sign bit shows that this write was not skipped.
  EXPECT_TRUE(std::signbit(*store_->GetFloat("Volume")));
  EXPECT_EQ(store_->GetString("Title"), "Gunner");
}

}  // namespace
}  // namespace tf
