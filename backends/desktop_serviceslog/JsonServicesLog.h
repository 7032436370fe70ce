#pragma once
// The services log of a desktop run: every note as one JSON object a line (flushed at once, so a
// tool can follow the file while the game runs), and the notes of the last few seconds of real
// time for the corner notice.

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/services_log.h"

namespace tf {

class JsonServicesLog final : public ServicesLog {
 public:
  static constexpr double kNoticeSeconds = 6.0;
  static constexpr size_t kMaxNotices = 6;

  // `file`: where the JSON lines go (none: no file); `notices`: whether the window shows them
  // (--dev). ok() is false when the file cannot be opened.
  JsonServicesLog(std::optional<std::filesystem::path> file, bool notices);

  bool ok() const { return ok_; }
  void Record(const ServiceNote& note) override;
  std::vector<std::string> Notices() const override;

  // One note as its JSON line, without the newline; `seconds` is the real time of the run.
  static std::string JsonLine(const ServiceNote& note, double seconds);

 private:
  struct Notice {
    double at = 0;
    std::string text;
  };

  std::ofstream out_;
  bool ok_ = true;
  bool showNotices_ = false;
  std::deque<Notice> notices_;
};

}  // namespace tf
