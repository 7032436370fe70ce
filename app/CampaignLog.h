#pragma once
// What the autoplay bot's run went through, level by level, and the one-screen summary printed at
// the end of the run: levels won and lost, coins, XP, rank and the tanks owned.

#include <array>
#include <ostream>
#include <string>

namespace tf {

class CampaignLog {
 public:
  static constexpr int kLevels = 20;

  struct Level {
    int tries = 0;
    int wins = 0;
    int lossesInARow = 0;
    int firstWinOnTry = 0;  // 0 while never won
  };

  // One result page: the level, won or lost, the coins it paid, and whether the store held them.
  void Result(int level, bool won, int paid, bool storeHeldIt);
  void TankBought(int number, int price);

  const Level& level(int number) const;
  int battles() const { return battles_; }
  int highestWon() const { return highestWon_; }
  int storeMismatches() const { return storeMismatches_; }

  // The summary; the saved state (coins, XP, rank, tanks) is read from the store as it stands.
  void PrintSummary(std::ostream& out, double gameSeconds) const;

 private:
  std::array<Level, kLevels + 1> levels_{};  // entry 0 takes level numbers out of range
  int battles_ = 0;
  int highestWon_ = 0;
  int coinsPaid_ = 0;
  int coinsSpent_ = 0;
  int tanksBought_ = 0;
  int storeMismatches_ = 0;
};

}  // namespace tf
