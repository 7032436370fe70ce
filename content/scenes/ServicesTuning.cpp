/*
 * Reads the server addresses and two whole-number settings of the online services from text. Load
 * fetches the resource and falls back to the defaults with a warning if there is none; Parse goes
 * through it line by line and changes only the fields named by good lines. AllCommonUrl later
 * joins the common server's address with a fixed path.
 */
#include "content/scenes/ServicesTuning.h"

#include <charconv>
#include <sstream>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// The whole text must be a number; an empty one fails because from_chars finds no digits. Negative
// values pass.
bool ParseInt(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

void Warn(const std::string& source, int line, const std::string& what) {
  Log::Warning(source + ":" + std::to_string(line) + ": " + what + "; the default is kept");
}

}  // namespace

ServicesTuning ServicesTuning::Load() {
  auto text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Warning(std::string("no services tuning at ") + kResourcePath + "; the defaults are used");
    return {};
  }
  return Parse(*text, kResourcePath);
}

ServicesTuning ServicesTuning::Parse(const std::string& text, const std::string& source) {
  ServicesTuning tuning;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    number++;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' separates name and value, so an address may contain more of them.
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Warn(source, number, "not a \"name = value\" line");
      continue;
    }
    std::string name = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (name == "DocumentServerUrl") {
      tuning.DocumentServerUrl = value;
    } else if (name == "CommonDocumentServerUrl") {
      tuning.CommonDocumentServerUrl = value;
    } else if (name == "Game_Category" || name == "WelcomeGiftReward") {
      // Both number settings share this branch. The conditional below yields a reference to the
      // chosen field, so the assignment writes straight into it, and only after the parse has
      // succeeded.
      int32_t parsed = 0;
      if (!ParseInt(value, parsed)) {
        Warn(source, number, name + " is not a whole number");
        continue;
      }
      (name == "Game_Category" ? tuning.Game_Category : tuning.WelcomeGiftReward) = parsed;
    } else {
      Warn(source, number, "unknown setting \"" + name + "\"");
    }
  }
  return tuning;
}

std::string ServicesTuning::AllCommonUrl() const {
  // Works on a copy, so the setting stays as written. Slashes at the end are removed first:
  // "host//" becomes "host" before the path is added. With an empty address the loop stops at once
  // and the path alone is returned.
  std::string host = CommonDocumentServerUrl;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + kCommonDocumentPath;
}

}  // namespace tf
