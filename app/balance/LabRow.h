#pragma once
// One battle of the lab as a row: what was asked (level, tank, run, seed), what the battle came to
// (read back from the game's result line), and the files that replay it.

#include <cstdint>
#include <optional>
#include <string>

namespace tf {

struct LabRow {
  int32_t level = 0;
  int32_t tank = 0;
  int32_t run = 0;
  uint64_t seed = 0;
  // "won", "lost", or "error" when the game gave no result line (it is then kept in the run's log).
  std::string outcome = "error";
  double seconds = 0;
  int32_t kills = 0;
  int32_t rocketsFired = 0;
  int32_t cratesPicked = 0;
  int32_t rocketsPicked = 0;
  double healthLeft = 0;
  int32_t coins = 0;
  int32_t xp = 0;
  std::string recording;  // the run's recorded inputs, relative to the lab's folder

  bool won() const { return outcome == "won"; }

  // Fills the battle's fields from a "lab-result key=value ..." line; false (row unchanged) for any
  // other line or one whose level, tank or seed are not this row's.
  bool ReadResultLine(const std::string& line);

  static const char* CsvHeader();
  std::string CsvLine() const;
};

}  // namespace tf
