// The record reader shared by the level, tank and enemy tuning.
#include "content/tuning/DataLines.h"

#include <charconv>
#include <sstream>

#include "platform/engine.h"

namespace tf {
namespace {

// Turns tuning text into DataLine records and reads typed values out of them. ParseDataLines
// expects a kind and a number before the pairs, while ParseOrderedLines numbers its records by
// position; both pass each key=value word to AddPair, which stores it as text. Numbers are parsed
// only when ReadFloat, ReadInRange or ReadGroups asks for a key. Bad input is logged with its
// source line and skipped, so one mistake doesn't stop the load.
std::optional<float> ParseNumber(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) {
    // Empty parts are dropped, so a trailing separator adds nothing.
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

void AddPair(DataLine& line, const std::string& pair, const std::string& source) {
  size_t eq = pair.find('=');
  if (eq == std::string::npos || eq == 0) {
    Log::Warning(WhereLine(source, line.lineNumber) + ": '" + pair + "' is not key=value, ignored");
    return;
  }
  // Splits at the first '=', so a=b=c stores "b=c" under a. A repeated key keeps its last value.
  line.values[pair.substr(0, eq)] = pair.substr(eq + 1);
}

}  // namespace

std::vector<DataLine> ParseDataLines(const std::string& text, const std::string& source) {
  std::vector<DataLine> lines;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, so that warnings match the line in the file.
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    DataLine line;
    line.lineNumber = lineNumber;
    std::string numberText;
    if (!(words >> line.kind) || line.kind[0] == '#') continue;
    auto number = words >> numberText ? ParseNumber(numberText) : std::nullopt;
    // A fraction is refused: 3.5 truncates to 3 and differs, while 3.0 passes.
    if (!number || *number != static_cast<float>(static_cast<int>(*number))) {
      Log::Warning(WhereLine(source, lineNumber) + ": expected a kind and a whole number, skipped");
      continue;
    }
    line.number = static_cast<int>(*number);
    std::string pair;
    while (words >> pair) AddPair(line, pair, source);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<DataLine> ParseOrderedLines(const std::string& text, const std::string& source) {
  std::vector<DataLine> lines;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    std::istringstream words(raw);
    std::string pair;
    if (!(words >> pair) || pair[0] == '#') continue;
    DataLine line;
    line.lineNumber = lineNumber;
    line.number = static_cast<int>(lines.size()) + 1;
    do {
      AddPair(line, pair, source);
    } while (words >> pair);
    lines.push_back(std::move(line));
  }
  return lines;
}

// A missing key gives nullopt silently; a malformed value gives nullopt with a warning.
std::optional<float> ReadFloat(const DataLine& line, const std::string& key, const std::string& source) {
  auto it = line.values.find(key);
  if (it == line.values.end()) return std::nullopt;
  auto value = ParseNumber(it->second);
  if (!value) Log::Warning(WhereLine(source, line.lineNumber) + ": " + key + "=" + it->second + " is not a number");
  return value;
}

std::string WhereLine(const std::string& source, int lineNumber) {
  return source + " line " + std::to_string(lineNumber);
}

// Both bounds are allowed. The caller presets `value` with its default, which stays when the key
// is missing, malformed or out of range.
void ReadInRange(const DataLine& line, const std::string& key, float low, float high, const std::string& where,
                 const std::string& source, float& value) {
  std::optional<float> read = ReadFloat(line, key, source);
  if (!read) return;
  if (*read < low || *read > high) {
    Log::Warning(where + ": " + key + " out of range, using " + std::to_string(value));
    return;
  }
  value = *read;
}

std::vector<std::vector<float>> ReadGroups(const DataLine& line, const std::string& key, size_t arity,
                                           const std::string& source) {
  std::vector<std::vector<float>> groups;
  auto it = line.values.find(key);
  if (it == line.values.end()) return groups;
  for (const std::string& entry : Split(it->second, ';')) {
    std::vector<float> numbers;
    bool ok = true;
    for (const std::string& part : Split(entry, ',')) {
      auto value = ParseNumber(part);
      // The flag is needed besides the count: with arity 2, "1,x,2" still collects two numbers but
      // must be skipped.
      ok = ok && value.has_value();
      if (value) numbers.push_back(*value);
    }
    if (!ok || numbers.size() != arity) {
      Log::Warning(WhereLine(source, line.lineNumber) + ": " + key + " entry '" + entry + "' skipped");
      continue;
    }
    // Skipped entries leave no gap: "1,2;3;4,5" with arity 2 gives two groups, and 4,5 moves up to
    // index 1.
    groups.push_back(std::move(numbers));
  }
  return groups;
}

}  // namespace tf
