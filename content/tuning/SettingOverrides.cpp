/*
 * Holds this run's overrides of tuning values in one class-wide list. Add checks and splits an
 * assignment and appends it with its origin, LoadFile feeds it the lines of a file, and For picks
 * out the entries of one tuning file. For returns what the list holds at that moment, so an
 * override must be added before its tuning file is read.
 */
#include "content/tuning/SettingOverrides.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "game/GameClassState.h"
#include "platform/engine.h"

namespace tf {
namespace {

// Compared with the last part of a tuning file's resource path, so the spelling must match it. The
// message in Split repeats these names and has to change with them.
constexpr std::array<const char*, 4> kTuningFiles = {"services", "ads", "rewards", "promo"};

bool IsTuningFile(const std::string& name) {
  return std::any_of(kTuningFiles.begin(), kTuningFiles.end(), [&](const char* file) { return name == file; });
}

struct Assignment {
  std::string file;
  std::string name;
  std::string value;
};

// The pieces of "file.Name=value", or why the text is not one naming a tuning file.
std::optional<std::string> Split(const std::string& assignment, Assignment& out) {
  size_t equals = assignment.find('=');
  if (equals == std::string::npos) return "\"" + assignment + "\" is not file.Name=value";
  std::string key = TrimSetting(assignment.substr(0, equals));
  size_t dot = key.find('.');
  // Turns away "Name", ".Name" and "ads.". The first dot splits, so "ads.a.b" means the setting
  // "a.b" of the file "ads".
  if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
    return "\"" + key + "\" is not file.Name (for example services.DocumentServerUrl)";
  }
  std::string file = key.substr(0, dot);
  if (!IsTuningFile(file)) return "\"" + file + "\" is not a tuning file (services, ads, rewards or promo)";
  out = {file, key.substr(dot + 1), TrimSetting(assignment.substr(equals + 1))};
  return std::nullopt;
}

std::string FileOf(const std::string& source) {
  size_t slash = source.find_last_of('/');
  return slash == std::string::npos ? source : source.substr(slash + 1);
}

}  // namespace

std::vector<SettingOverrides::Override> SettingOverrides::overrides_ = ClassWide(overrides_);

// Runs the same check as Add but records and logs nothing, so an assignment can be tested
// beforehand.
std::optional<std::string> SettingOverrides::Problem(const std::string& assignment) {
  Assignment unused;
  return Split(assignment, unused);
}

std::optional<std::string> SettingOverrides::Add(const std::string& assignment, const std::string& origin) {
  Assignment parsed;
  if (auto problem = Split(assignment, parsed)) return problem;
  Log::Info("setting override from " + origin + ": " + parsed.file + "." + parsed.name + " = " + parsed.value);
  // Appended even if the setting is already listed; For keeps this order, so the later one is
  // applied last. The setting's name is not checked here: an unknown one shows up when its tuning
  // file is parsed.
  overrides_.push_back({parsed.file, SettingLine{parsed.name, parsed.value, 0, origin}});
  return std::nullopt;
}

void SettingOverrides::LoadFile(const std::filesystem::path& path) {
  // A path that cannot be opened yields no lines, so the list stays as it was.
  std::ifstream in(path);
  int number = 0;
  std::string raw;
  while (std::getline(in, raw)) {
    number++;
    std::string line = TrimSetting(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string origin = path.string() + ":" + std::to_string(number);
    // A bad line costs only itself; the lines after it are still read.
    if (auto error = Add(line, origin)) Log::Warning(origin + ": " + *error + "; the line is skipped");
  }
}

std::vector<SettingLine> SettingOverrides::For(const std::string& source) {
  std::string file = FileOf(source);
  std::vector<SettingLine> lines;
  for (const Override& entry : overrides_) {
    if (entry.file == file) lines.push_back(entry.line);
  }
  return lines;
}

}  // namespace tf
