#pragma once
// The reader that every tuning file under content/data/services shares: one "name = value" a line,
// blank lines and '#' comments skipped, white space around names and values ignored. A file reads
// into defaults, so a bad line is reported with its file and line number and changes nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tf {

struct SettingLine {
  std::string name;
  std::string value;
  int number = 0;      // 1-based line number, for the warnings
  std::string origin;  // where an override was given (the settings file's line, --set); empty for the file's own
};

// Calls `use` for every setting of `text`, then for each override given for `source` this run
// (SettingOverrides); a line that is not "name = value" gets a warning.
void ForEachSetting(const std::string& text, const std::string& source,
                    const std::function<void(const SettingLine&)>& use);

// "<source>:<line>: <what>; the default is kept".
void WarnSetting(const std::string& source, const SettingLine& line, const std::string& what);

// The resource at `path`, or nothing with a warning that `what` keeps its defaults.
std::optional<std::string> LoadSettings(const char* path, const std::string& what);

std::string TrimSetting(const std::string& text);

// A whole decimal number that fills the whole text and fits an int32.
bool ParseWholeNumber(const std::string& text, int32_t& out);

}  // namespace tf
