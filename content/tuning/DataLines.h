#pragma once
// The record format of the tuning files (levels, tanks, enemies): one record per line, "kind
// number key=value key=value ...", blank lines and lines starting with '#' skipped. Lists inside a
// value are separated by ';' and the numbers of one entry by ','.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tf {

struct DataLine {
  int lineNumber = 0;
  std::string kind;
  int number = 0;
  std::map<std::string, std::string> values;
};

// The records of a text; a line that does not start with a word and a whole number is logged with
// its line number (under `source`) and skipped.
std::vector<DataLine> ParseDataLines(const std::string& text, const std::string& source);

// Records without a kind: every line that is not blank or a comment is one record of key=value
// pairs, numbered 1, 2, ... in file order (the tanks' file, shared with the garage).
std::vector<DataLine> ParseOrderedLines(const std::string& text, const std::string& source);

// A value as a number; nullopt (with a logged warning naming the line) when present but unreadable.
std::optional<float> ReadFloat(const DataLine& line, const std::string& key, const std::string& source);
// A number of low..high into `value`; one outside is logged as "<where>: <key> out of range, using
// <value>" and `value` kept, as is an absent or unreadable one.
void ReadInRange(const DataLine& line, const std::string& key, float low, float high, const std::string& where,
                 const std::string& source, float& value);
// "<source> line <n>": how the log lines name a record by its place in the file.
std::string WhereLine(const std::string& source, int lineNumber);
// Groups of numbers: "1,2;3,4" with arity 2 gives {1,2},{3,4}. A group of the wrong size or with a
// word in it is logged and skipped.
std::vector<std::vector<float>> ReadGroups(const DataLine& line, const std::string& key, size_t arity,
                                           const std::string& source);

}  // namespace tf
