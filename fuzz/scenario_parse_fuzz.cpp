// Feeds arbitrary text to the scenario language's parser: a script either parses into commands or
// is refused with a reason naming a line, never a crash. Run: scenario_parse_fuzz fuzz/corpus/scenario
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::ScenarioParse parse = tf::ScenarioRunner::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!parse.ok() && parse.error.empty()) std::abort();
  return 0;
}
