#pragma once
// Every key the game keeps in the preferences store, each spelled here once; code names the
// constant, never the text. The comment gives the value's type and meaning. Prefixes take a number
// ("level3", "car2"); reward keys are the reward names the rank-rewards table lists.

#include <array>

namespace tf::keys {

// Progress and settings.
inline constexpr const char* kSelectedCar = "selectedCar";                  // int: tank number (index + 1)
inline constexpr const char* kSelectedLevel = "selectedLevel";              // int: level number
inline constexpr const char* kTotalScore = "totalScore";                    // int: running score total
inline constexpr const char* kTotalMoney = "totalMoney";                    // int: coin balance
inline constexpr const char* kSound = "soundKey";                           // float: master volume; int: 1 = off
inline constexpr const char* kMusic = "musicKey";                           // int: 0 lets music play
inline constexpr const char* kLevelPrefix = "level";                        // string: a level's unlock state
inline constexpr const char* kCarPrefix = "car";                            // string: a tank's unlock state
inline constexpr const char* kLevelKillPrefix = "levelkill";                // int: kills at a level's last attempt
inline constexpr const char* kLevelScorePrefix = "levelscore";              // int: score setting at it
inline constexpr const char* kTotalUnlockedLevels = "totalUnlockedLevels";  // int
inline constexpr const char* kPlayerName = "PlayerName";                    // string: the name on the cards
inline constexpr const char* kFullScreenDone = "EnableFullScreen";          // int: 1 once full screen was set

// Experience and ranks.
inline constexpr const char* kXpInitialized = "XPIntialized";           // int: 1 once the state was set up
inline constexpr const char* kCurXp = "CurXP";                          // int: XP within the current rank
inline constexpr const char* kCareerXp = "CareerXP";                    // int: XP since set-up or last prestige
inline constexpr const char* kRequiredXp = "RequiredXP";                // int: current target - "CurXP"
inline constexpr const char* kCarriedXp = "CarriedXP";                  // int: surplus carried at the last promotion
inline constexpr const char* kRank = "Rank";                            // int: 1 .. top rank
inline constexpr const char* kNextRank = "NextRank";                    // int: "Rank" + 1
inline constexpr const char* kRankTitle = "RankTitle";                  // string
inline constexpr const char* kNextRankTitle = "NextRankTitle";          // string
inline constexpr const char* kCanPrestige = "CanPrestige";              // int: 1 when prestige is offered
inline constexpr const char* kInPrestigeMode = "InPrestigeMode";        // int: 1 after the first prestige
inline constexpr const char* kCurPrestigeLvl = "CurPrestigeLvl";        // int: prestiges taken
inline constexpr const char* kRankIconPath = "RankIconPath";            // string: badge folder
inline constexpr const char* kNextPrestigeBadge = "NextPrestigeBadge";  // int: next prestige badge
inline constexpr const char* kMaxXpLevel = "MaxXpLevel";                // int: the top target
inline constexpr const char* kMaxLevel = "MaxLevel";                    // int: the top rank
inline constexpr const char* kMaxTotalLevel = "MaxTotalLevel";          // int: top rank + 1
inline constexpr const char* kMaxTotalXp = "MaxTotalXP";                // int: the XP table added up

// Services: ads, rating, sharing, social pages, leaderboards, notifications, cross-promotion.
inline constexpr const char* kWelcomeGift = "IsGotWelcomeGift";  // string: "true" once claimed
inline constexpr const char* kSessionCount = "SessionCount";     // int: runs started
inline constexpr const char* kIsRated = "IsRated";               // string: "true" once rated
inline constexpr const char* kIsFbShared = "IsFBShared";         // string: "true" once shared
inline constexpr const char* kSocialTurn = "ScocialBtnType";     // int: the social button shown next
// string: "true" once the network's page was opened for its bonus, in the SocialNetwork order.
inline constexpr std::array<const char*, 4> kSocialUsed{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
inline constexpr const char* kGoogleAuthenticated = "IsGoogleAuthenticate";   // string: signed in before
inline constexpr const char* kNotificationTime = "NotificationTime";          // string: due time of the last one
inline constexpr const char* kNotificationFirstTime = "firstTime";            // string: written at the first schedule
inline constexpr const char* kLastNotificationId = "LastUsedNotificationID";  // int
inline constexpr const char* kLastShownMoreGame = "LastShownMGIndex";         // int: more-games entry shown last

}  // namespace tf::keys
