/*
 * Turns attribute texts of a configuration document into typed values, one attribute per call.
 * Each Read method fetches its text through Text(), converts it where needed, stores the result in
 * the caller's target and then tells the observer. They share ok_: the first failure goes through
 * Stop(), which clears it for good, and Text() then refuses every later read. The order of the
 * calls therefore decides which values are set when a document is faulty.
 */
#include "game/services/config/DocumentReading.h"

#include <charconv>
#include <cmath>

#include "platform/engine.h"

namespace tf {

namespace {

constexpr const char* kWholeNumber = "a whole number of 32 bits (digits with an optional sign)";
constexpr const char* kDecimal = "a finite decimal number with \".\" as the separator";
constexpr const char* kWholeNumbers = "whole numbers joined by \"_\"";

}  // namespace

DocumentReading::DocumentReading(XmlNode root, std::string document, ReadingObserver* observer)
    : root_(std::move(root)), document_(std::move(document)), observer_(observer) {}

std::optional<int32_t> DocumentReading::ParseInt(std::string_view text) {
  // from_chars takes a minus sign but not a plus sign.
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12a", " 12" and "" give nothing; so does 2147483648, one
  // past the 32-bit range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> DocumentReading::ParseDecimal(std::string_view text) {
  // The plus stays when a minus follows, so from_chars rejects "+-5" instead of reading it as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", which pass the check above.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string> DocumentReading::SplitPieces(std::string_view text) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  while (true) {
    size_t end = text.find('_', begin);
    // The last piece has no separator after it: "5_10" gives "5" and "10", while "5_" gives "5"
    // and an empty piece, which ReadIntList rejects.
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(begin));
      return pieces;
    }
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

bool DocumentReading::Stop(const ReadingStop& stop, const std::string& problem) {
  // Only the first stop is logged and passed to the observer; later calls just return false.
  if (ok_) {
    Log::Error("---------- " + document_ + ": " + problem + "; the rest of it is not read");
    if (observer_ != nullptr) observer_->Stopped(stop);
  }
  ok_ = false;
  return false;
}

void DocumentReading::Report(const std::string& element, const std::string& attribute, const std::string& value) {
  if (observer_ != nullptr) observer_->ValueSet(element, attribute, value);
}

std::string DocumentReading::Where(const std::string& element, const std::string& attribute) const {
  return element + "/@" + attribute;
}

std::optional<std::string> DocumentReading::Text(const std::string& element, const std::string& attribute) {
  if (!ok_) return std::nullopt;
  if (!root_) {
    Stop({"", "", std::nullopt, "the document's root element"}, "no root element");
    return std::nullopt;
  }
  XmlNode node = root_.Child(element);
  if (!node) {
    Stop({element, "", std::nullopt, "a " + element + " element"}, "element " + element + " is missing");
    return std::nullopt;
  }
  std::optional<std::string> text = node.Attribute(attribute);
  if (!text)
    Stop({element, attribute, std::nullopt, "the attribute " + attribute}, Where(element, attribute) + " is missing");
  return text;
}

bool DocumentReading::ReadText(const std::string& element, const std::string& attribute, std::string& target) {
  std::optional<std::string> text = Text(element, attribute);
  if (!text) return false;
  target = *text;
  Report(element, attribute, *text);
  return true;
}

bool DocumentReading::ReadInt(const std::string& element, const std::string& attribute, int32_t& target) {
  std::optional<std::string> text = Text(element, attribute);
  if (!text) return false;
  std::optional<int32_t> value = ParseInt(*text);
  if (!value) {
    return Stop({element, attribute, *text, kWholeNumber},
                Where(element, attribute) + " is not a whole number: \"" + *text + "\"");
  }
  // Assigned only after a successful parse, so on failure the target keeps the value it had before
  // the call.
  target = *value;
  Report(element, attribute, *text);
  return true;
}

bool DocumentReading::ReadDecimal(const std::string& element, const std::string& attribute, float& target) {
  std::optional<std::string> text = Text(element, attribute);
  if (!text) return false;
  std::optional<float> value = ParseDecimal(*text);
  if (!value) {
    return Stop({element, attribute, *text, kDecimal},
                Where(element, attribute) + " is not a decimal number: \"" + *text + "\"");
  }
  target = *value;
  Report(element, attribute, *text);
  return true;
}

bool DocumentReading::ReadIntList(const std::string& element, const std::string& attribute,
                                  std::vector<int32_t>& target) {
  std::optional<std::string> text = Text(element, attribute);
  if (!text) return false;
  // Cleared only once the attribute is found, so a missing one leaves the old list in place. After
  // this the old items are gone: "3_x_7" leaves just 3, and an empty text leaves an empty list and
  // stops the reading.
  target.clear();
  for (const std::string& piece : SplitPieces(*text)) {
    std::optional<int32_t> value = ParseInt(piece);
    if (!value) {
      return Stop({element, attribute, *text, std::string(kWholeNumbers) + "; \"" + piece + "\" is not one"},
                  Where(element, attribute) + " holds \"" + piece + "\", not a whole number");
    }
    target.push_back(*value);
  }
  // The observer hears the list once, as written, and only when every item was a number.
  Report(element, attribute, *text);
  return true;
}

}  // namespace tf
