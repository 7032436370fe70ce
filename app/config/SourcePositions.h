#pragma once
// Lines and columns in a configuration document, for the operator: where an element or one of
// its attributes is written, and where the parser stopped in a text that does not parse.

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace tf {

struct SourcePosition {
  int line = 0;    // 1-based; 0 when unknown
  int column = 0;  // 1-based
};

class SourcePositions {
 public:
  explicit SourcePositions(std::string text);

  SourcePosition AtOffset(size_t offset) const;
  // Where element/@attribute is written: the attribute's name, or the element's when it has no
  // such attribute, or the root's when there is no such element. `element` is a direct child of
  // the root; an empty one is the root itself.
  SourcePosition Of(const std::string& element, const std::string& attribute) const;
  // The offset a parser message names ("... at offset 42"), if any.
  static std::optional<size_t> OffsetInParserMessage(const std::string& message);

 private:
  std::optional<size_t> AttributeOffset(size_t elementOffset, const std::string& attribute) const;

  std::string text_;
  pugi::xml_document document_;
};

}  // namespace tf
