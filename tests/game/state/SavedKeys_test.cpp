/*
 * Pins the texts under which player data is saved. A hand-written table pairs each listed constant
 * with the literal it must equal, and both tests walk that table. One compares the two texts of
 * each row, the other looks for a text that occurs twice among the constants. Neither test can see
 * a key without a row, so a new constant is guarded only once it is added to the table.
 */
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tf {
namespace {

struct Key {
  const char* constant;
  const char* saved;  // as the stores of players who have played already hold it
};

// Written out by hand: a constant that drifts from the text on players' devices loses their data.
const std::vector<Key> kKeys{
    {keys::kSelectedCar, "selectedCar"},
    {keys::kSelectedLevel, "selectedLevel"},
    {keys::kTotalScore, "totalScore"},
    {keys::kTotalMoney, "totalMoney"},
    {keys::kSound, "soundKey"},
    {keys::kMusic, "musicKey"},
    {keys::kLevelPrefix, "level"},
    {keys::kCarPrefix, "car"},
    {keys::kLevelKillPrefix, "levelkill"},
    {keys::kLevelScorePrefix, "levelscore"},
    {keys::kTotalUnlockedLevels, "totalUnlockedLevels"},
    {keys::kPlayerName, "PlayerName"},
    {keys::kFullScreenDone, "EnableFullScreen"},
    {keys::kXpInitialized, "XPIntialized"},
    {keys::kCurXp, "CurXP"},
    {keys::kCareerXp, "CareerXP"},
    {keys::kRequiredXp, "RequiredXP"},
    {keys::kCarriedXp, "CarriedXP"},
    {keys::kRank, "Rank"},
    {keys::kNextRank, "NextRank"},
    {keys::kRankTitle, "RankTitle"},
    {keys::kNextRankTitle, "NextRankTitle"},
    {keys::kCanPrestige, "CanPrestige"},
    {keys::kInPrestigeMode, "InPrestigeMode"},
    {keys::kCurPrestigeLvl, "CurPrestigeLvl"},
    {keys::kRankIconPath, "RankIconPath"},
    {keys::kNextPrestigeBadge, "NextPrestigeBadge"},
    {keys::kMaxXpLevel, "MaxXpLevel"},
    {keys::kMaxLevel, "MaxLevel"},
    {keys::kMaxTotalLevel, "MaxTotalLevel"},
    {keys::kMaxTotalXp, "MaxTotalXP"},
    {keys::kWelcomeGift, "IsGotWelcomeGift"},
    {keys::kSessionCount, "SessionCount"},
    {keys::kIsRated, "IsRated"},
    {keys::kIsFbShared, "IsFBShared"},
    {keys::kSocialTurn, "ScocialBtnType"},
    {keys::kSocialUsed[0], "FacebookUsed"},
    {keys::kSocialUsed[1], "YoutubeUsed"},
    {keys::kSocialUsed[2], "TwitterUsed"},
    {keys::kSocialUsed[3], "InstagramUsed"},
    {keys::kGoogleAuthenticated, "IsGoogleAuthenticate"},
    {keys::kNotificationTime, "NotificationTime"},
    {keys::kNotificationFirstTime, "firstTime"},
    {keys::kLastNotificationId, "LastUsedNotificationID"},
    {keys::kLastShownMoreGame, "LastShownMGIndex"},
};

TEST(SavedKeysTest, EachKeyIsSpelledAsTheStoresHoldIt) {
  // EXPECT_STREQ compares characters rather than pointers, and a mismatch does not stop the loop,
  // so one run reports each row that differs.
  for (const Key& key : kKeys) EXPECT_STREQ(key.constant, key.saved);
}

TEST(SavedKeysTest, NoTwoValuesShareAKey) {
  std::set<std::string> seen;
  // insert() returns false in second when the text is already in the set, which would mean two
  // values overwriting each other. Whole texts are compared, so "level" and "levelkill" count as
  // different keys.
  for (const Key& key : kKeys) EXPECT_TRUE(seen.insert(key.constant).second) << key.constant << " is used twice";
}

}  // namespace
}  // namespace tf
