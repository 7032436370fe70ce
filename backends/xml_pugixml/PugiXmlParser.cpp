#include "backends/xml_pugixml/PugiXmlParser.h"

#include <algorithm>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

#include "platform/engine.h"

namespace tf {
namespace {

// One element of a parsed document; shares the document so that the element outlives no storage.
class PugiNode : public XmlNodeData {
 public:
  PugiNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node)
      : document_(std::move(document)), node_(node) {}

  std::string Name() const override { return node_.name(); }

  std::shared_ptr<const XmlNodeData> Child(const std::string& name) const override {
    pugi::xml_node child = node_.child(name.c_str());
    if (!child || child.type() != pugi::node_element) return nullptr;
    return std::make_shared<PugiNode>(document_, child);
  }

  std::optional<std::string> Attribute(const std::string& name) const override {
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
  }

 private:
  std::shared_ptr<const pugi::xml_document> document_;
  pugi::xml_node node_;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
uint32_t DigitValue(char c) {
  if (c >= 'a') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A') return static_cast<uint32_t>(c - 'A' + 10);
  return static_cast<uint32_t>(c - '0');
}

// A reference is to a character when its number is a Unicode scalar value other than zero: pugixml
// would write a surrogate or a number past U+10FFFF out as bytes that are not UTF-8, cut the text
// at a zero, and silently wrap a number too long for 32 bits onto some other character.
bool IsACharacter(uint64_t codePoint) {
  return codePoint != 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Replaces each character reference ("&#N;" or "&#xH;") that names no character with one to
// U+FFFD, before the parser turns it into text; returns how many there were.
size_t ReplaceReferencesToNoCharacter(std::string& text) {
  static constexpr std::string_view kReplacement = "&#xFFFD;";
  size_t replaced = 0;
  for (size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
    size_t digits = at + 2;
    const bool hex = digits < text.size() && (text[digits] == 'x' || text[digits] == 'X');
    if (hex) ++digits;
    auto isDigit = hex ? IsHexDigit : IsDecimalDigit;
    uint64_t codePoint = 0;
    size_t end = digits;
    for (; end < text.size() && isDigit(text[end]); ++end) {
      codePoint = std::min<uint64_t>(codePoint * (hex ? 16 : 10) + DigitValue(text[end]), uint64_t{1} << 32);
    }
    if (end == digits || end >= text.size() || text[end] != ';' || IsACharacter(codePoint)) continue;
    text.replace(at, end + 1 - at, kReplacement);
    ++replaced;
  }
  return replaced;
}

class PugiXmlParser : public XmlParser {
 public:
  XmlParseResult Parse(const std::string& original) const override {
    std::string text = original;
    if (size_t replaced = ReplaceReferencesToNoCharacter(text); replaced > 0) {
      Log::Warning("---------- XML document: " + std::to_string(replaced) +
                   " character references to no character (zero, a surrogate or past U+10FFFF) were replaced "
                   "with U+FFFD");
    }
    auto document = std::make_shared<pugi::xml_document>();
    // The default options: character and predefined entities are read, DOCTYPE is skipped, and
    // nothing is fetched or expanded from outside the text.
    pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
      return {XmlNode(), std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset)};
    }
    if (!document->document_element()) return {XmlNode(), "the document has no root element"};
    pugi::xml_node root = *document;
    return {XmlNode(std::make_shared<PugiNode>(std::move(document), root)), ""};
  }
};

}  // namespace

std::unique_ptr<XmlParser> MakePugiXmlParser() { return std::make_unique<PugiXmlParser>(); }

}  // namespace tf
