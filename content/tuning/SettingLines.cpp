/*
 * Splits tuning text into trimmed names and values, hands each pair to a callback, then does the
 * same with the overrides held for that source. Because these come last, a callback that simply
 * assigns lets them win. Judging a value is left to the callback.
 */
#include "content/tuning/SettingLines.h"

#include <charconv>
#include <sstream>

#include "content/tuning/SettingOverrides.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

std::string TrimSetting(const std::string& text) {
  // getline removes only the '\n', so '\r' is trimmed here for files with Windows line ends.
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

bool ParseWholeNumber(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  // from_chars reports overflow through ec and stops at the first character it cannot use. "12a"
  // therefore fails only on ptr == end, with 12 already in `out`.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

void WarnSetting(const std::string& source, const SettingLine& line, const std::string& what) {
  if (!line.origin.empty()) {
    Log::Warning(line.origin + ": " + what + "; the override is ignored");
    return;
  }
  Log::Warning(source + ":" + std::to_string(line.number) + ": " + what + "; the default is kept");
}

void ForEachSetting(const std::string& text, const std::string& source,
                    const std::function<void(const SettingLine&)>& use) {
  std::istringstream lines(text);
  std::string raw;
  SettingLine line;
  while (std::getline(lines, raw)) {
    line.number++;
    std::string trimmed = TrimSetting(raw);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first '=' splits, so a value may contain others: "a = b=c" gives "b=c".
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
      WarnSetting(source, line, "not a \"name = value\" line");
      continue;
    }
    line.name = TrimSetting(trimmed.substr(0, equals));
    line.value = TrimSetting(trimmed.substr(equals + 1));
    use(line);
  }
  for (const SettingLine& override : SettingOverrides::For(source)) use(override);
}

std::optional<std::string> LoadSettings(const char* path, const std::string& what) {
  auto text = Resources::LoadText(path);
  if (!text) Log::Warning("no " + what + " tuning at " + path + "; the defaults are used");
  return text;
}

}  // namespace tf
