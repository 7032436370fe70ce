/*
 * Writes each service note to an optional file as one line of JSON and, if notices are on, keeps
 * its summary in a short queue. Record fills both from the same clock reading, and Notices filters
 * the queue by age when asked.
 */
#include "backends/desktop_serviceslog/JsonServicesLog.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tf {

JsonServicesLog::JsonServicesLog(std::optional<std::filesystem::path> file, bool notices) : showNotices_(notices) {
  // Having no file is a valid choice, so ok_ stays true.
  if (!file) return;
  out_.open(*file, std::ios::out | std::ios::trunc);
  ok_ = out_.is_open();
  if (!ok_) Log::Error("services log: cannot write " + file->string() + "; notes go to the window only");
}

std::string JsonServicesLog::JsonLine(const ServiceNote& note, double seconds) {
  nlohmann::ordered_json line;
  // For example, 12.34567 becomes 12346 after scaling and rounding, and is written as 12.346.
  line["time"] = std::round(seconds * 1000.0) / 1000.0;  // milliseconds are plenty
  line["event"] = note.event;
  for (const auto& [name, value] : note.fields) {
    std::visit([&line, &name](const auto& v) { line[name] = v; }, value);
  }
  // Texts from documents are not always valid UTF-8; they are written replaced, never refused.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonServicesLog::Record(const ServiceNote& note) {
  double now = Time::unscaledTime();
  if (out_.is_open()) out_ << JsonLine(note, now) << std::endl;
  if (!showNotices_) return;
  notices_.push_back({now, note.summary});
  while (notices_.size() > kMaxNotices) notices_.pop_front();
}

std::vector<std::string> JsonServicesLog::Notices() const {
  double now = Time::unscaledTime();
  std::vector<std::string> shown;
  for (const Notice& notice : notices_) {
    // Old notices are skipped, not removed; Record drops them by count. One recorded at 10.0 shows
    // up to and including 16.0.
    if (now - notice.at <= kNoticeSeconds) shown.push_back(notice.text);
  }
  return shown;
}

}  // namespace tf
