#pragma once
// Reading values out of a configuration document. Every value is an attribute of a direct child
// of the root element; the first missing or malformed value stops the whole reading with an error
// line, and every read after it does nothing, so what was read before it stays and nothing later
// is half-applied.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/config/ReadingObserver.h"
#include "platform/xml.h"

namespace tf {

class DocumentReading {
 public:
  // `document` names the document in log lines; `observer`, when there is one, hears each value
  // set and the stop.
  DocumentReading(XmlNode root, std::string document, ReadingObserver* observer = nullptr);

  // A whole number: decimal digits with an optional sign, 32 bits.
  static std::optional<int32_t> ParseInt(std::string_view text);
  // A decimal number with "." as the separator whatever the device's language; finite only, since
  // these are delays.
  static std::optional<float> ParseDecimal(std::string_view text);
  // The pieces of a text joined by "_"; an empty text is one empty piece.
  static std::vector<std::string> SplitPieces(std::string_view text);

  bool ok() const { return ok_; }
  const XmlNode& root() const { return root_; }
  // Ends the reading with an error line; always false, for `return Stop(...)`. `problem` says what
  // is wrong with the value at element/@attribute.
  bool Stop(const ReadingStop& stop, const std::string& problem);
  // Tells the observer that a value the caller read itself has been set.
  void Report(const std::string& element, const std::string& attribute, const std::string& value);

  // The attribute's text; a missing element or attribute stops the reading.
  std::optional<std::string> Text(const std::string& element, const std::string& attribute);
  bool ReadText(const std::string& element, const std::string& attribute, std::string& target);
  bool ReadInt(const std::string& element, const std::string& attribute, int32_t& target);
  bool ReadDecimal(const std::string& element, const std::string& attribute, float& target);
  // Empties the list, then appends the items in order; a bad item stops with the items before it kept.
  bool ReadIntList(const std::string& element, const std::string& attribute, std::vector<int32_t>& target);

 private:
  std::string Where(const std::string& element, const std::string& attribute) const;

  XmlNode root_;
  std::string document_;
  ReadingObserver* observer_ = nullptr;
  bool ok_ = true;
};

}  // namespace tf
