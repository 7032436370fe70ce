#pragma once
// The balance lab's command line: which levels and tanks, how many runs of each, the first seed,
// where the CSV and the report go, and how many battles run at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct LabOptions {
  std::vector<int32_t> levels;  // in the order asked for, each once
  std::vector<int32_t> tanks;
  int32_t runs = 1;
  uint64_t seed = 1;  // run r of every level and tank plays with seed + r - 1
  std::string out = "balance";
  int32_t jobs = 0;  // battles at once; 0 is one per core
  std::string game;  // the treadfire binary; empty finds the one beside treadfire-balance
  bool help = false;
  std::string error;  // set when the arguments do not parse

  static LabOptions Parse(int argc, char** argv);
  // "1-20", "1,5,10", "1-3,8": numbers from low to high inclusive; nullopt (with the reason) otherwise.
  static std::optional<std::vector<int32_t>> ParseList(const std::string& text, int32_t low, int32_t high,
                                                       std::string& why);
  static const char* Usage();
};

}  // namespace tf
