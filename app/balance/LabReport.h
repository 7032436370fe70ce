#pragma once
// What the lab's rows say, and the report folder that shows it: per level and tank the win rate,
// the time to win, the coins and XP a battle pays; and the progression curve of a player who plays
// the levels in order with one tank, replaying each until it is won: how many battles it takes
// before each tank is affordable and before each rank. Plots are drawn by gnuplot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/LabRow.h"

namespace tf {

struct LabCell {
  int32_t level = 0;
  int32_t tank = 0;
  int32_t runs = 0;
  int32_t wins = 0;
  double winSeconds = 0;  // mean game seconds of the won runs
  double coinsWon = 0;    // mean coins of a won run, and of a lost one
  double coinsLost = 0;
  double xpWon = 0;
  double xpLost = 0;

  double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
  double coins() const;  // mean over all runs
  double xp() const;
};

// The progression path after each level: battles played so far (a level won one time in n takes n
// battles on average) and the coins and XP they brought. It ends at a level the tank never wins.
struct ProgressStep {
  int32_t level = 0;
  double battles = 0;
  double coins = 0;
  double xp = 0;
};

// A goal on the way (a tank's price, a rank's XP) and the battles played when it is first reached.
struct ProgressMark {
  std::string name;
  int64_t cost = 0;
  std::optional<double> battles;  // none: not reached within the levels played
};

class LabReport {
 public:
  static std::vector<LabCell> Cells(const std::vector<LabRow>& rows);
  static std::vector<ProgressStep> Path(const std::vector<LabCell>& cells, int32_t tank);
  // The first level played with `tank` that no run won: where its path stops. None when every
  // level played was won at least once, however few levels the lab played.
  static std::optional<int32_t> StuckAt(const std::vector<LabCell>& cells, int32_t tank);
  // Costs are coins (tanks) or XP (ranks), the path's total counted against each.
  static std::vector<ProgressMark> Marks(const std::vector<ProgressStep>& path,
                                         const std::vector<std::pair<std::string, int64_t>>& goals, bool xp);

  // Writes `dir`/report/ (index.html, the plots and their data); the replay commands name `game`.
  // False, with the reason, when the folder cannot be written; missing plots are said in the page.
  static bool Write(const std::vector<LabRow>& rows, const std::string& dir, const std::string& game, std::string& why);
};

}  // namespace tf
