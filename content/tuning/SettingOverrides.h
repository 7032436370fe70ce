#pragma once
// Service settings changed for one run without touching the content: "file.Name = value" lines
// in settings.txt of the data directory, then each `--set file.Name=value` of the command line.
// `file` names a tuning file of content/data/services (services, ads, rewards, promo); the file's
// reader takes its overrides after its own lines, so an override passes the same checks as the
// line it replaces, and the last one given wins. This is how an operator points a build at a
// staging document host.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/tuning/SettingLines.h"

namespace tf {

class SettingOverrides {
 public:
  static constexpr const char* kFileName = "settings.txt";

  // Why `assignment` is not "file.Name=value" naming a tuning file; nothing when it is.
  static std::optional<std::string> Problem(const std::string& assignment);
  // Adds "file.Name=value" given by `origin` (for log lines); the reason when it is not one.
  static std::optional<std::string> Add(const std::string& assignment, const std::string& origin);
  // Adds every "file.Name = value" line of the settings file; a missing file adds nothing, and a
  // bad line is logged and skipped.
  static void LoadFile(const std::filesystem::path& path);

  // The overrides for the tuning text read as `source` ("services/ads" takes those of "ads"), in
  // the order given.
  static std::vector<SettingLine> For(const std::string& source);
  static bool empty() { return overrides_.empty(); }

 private:
  struct Override {
    std::string file;
    SettingLine line;
  };
  // This run's overrides, in the order given; a fresh process (or a test) starts without any.
  static std::vector<Override> overrides_;
};

}  // namespace tf
