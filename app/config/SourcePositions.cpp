/*
 * Turns byte offsets in a document into lines and columns. The constructor keeps the text and
 * parses it once for the element offsets, and Of combines those with a text search for the
 * attribute name. AtOffset does the final conversion by counting from the start of the text, so
 * each lookup costs time in proportion to the offset. OffsetInParserMessage is separate and pulls
 * the number out of an error message.
 */
#include "app/config/SourcePositions.h"

#include <cctype>

namespace tf {

SourcePositions::SourcePositions(std::string text) : text_(std::move(text)) {
  // Only the element offsets are taken from this parse; the values come from the game's reader.
  document_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
}

SourcePosition SourcePositions::AtOffset(size_t offset) const {
  SourcePosition at{1, 1};
  for (size_t i = 0; i < offset && i < text_.size(); i++) {
    if (text_[i] == '\n') {
      at.line++;
      at.column = 1;
    } else {
      at.column++;
    }
  }
  return at;
}

// The search is textual, so a hit counts only with white space before it and an equals sign after
// it. Looking for "linkto" in `mylinkto="a" linkto="b"` passes over the first hit, which follows a
// "y", and returns the second.
std::optional<size_t> SourcePositions::AttributeOffset(size_t elementOffset, const std::string& attribute) const {
  size_t end = text_.find('>', elementOffset);
  if (end == std::string::npos) end = text_.size();
  for (size_t at = text_.find(attribute, elementOffset); at != std::string::npos && at < end;
       at = text_.find(attribute, at + 1)) {
    bool spaceBefore = at > 0 && std::isspace(static_cast<unsigned char>(text_[at - 1]));
    size_t after = at + attribute.size();
    while (after < end && std::isspace(static_cast<unsigned char>(text_[after]))) after++;
    if (spaceBefore && after < end && text_[after] == '=') return at;
  }
  return std::nullopt;
}

// Falls back step by step: attribute, element, root, and finally the start of the text when there
// is no root element at all.
SourcePosition SourcePositions::Of(const std::string& element, const std::string& attribute) const {
  pugi::xml_node root = document_.document_element();
  if (!root) return AtOffset(0);
  pugi::xml_node node = element.empty() ? root : root.child(element.c_str());
  if (!node) return AtOffset(static_cast<size_t>(root.offset_debug()));
  auto offset = static_cast<size_t>(node.offset_debug());
  if (!attribute.empty()) {
    if (auto attributeAt = AttributeOffset(offset, attribute)) return AtOffset(*attributeAt);
  }
  // offset_debug points at the element's name; its '<' is one before.
  return AtOffset(offset > 0 ? offset - 1 : 0);
}

// The last marker in the message is used, and the digits right after it are read: "... at offset
// 42" gives 42. A marker with no digit behind it gives nothing.
std::optional<size_t> SourcePositions::OffsetInParserMessage(const std::string& message) {
  const std::string marker = " at offset ";
  size_t at = message.rfind(marker);
  if (at == std::string::npos) return std::nullopt;
  size_t begin = at + marker.size();
  size_t end = begin;
  while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) end++;
  if (end == begin) return std::nullopt;
  return static_cast<size_t>(std::stoull(message.substr(begin, end - begin)));
}

}  // namespace tf
