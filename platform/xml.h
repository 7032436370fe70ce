#pragma once
// XML documents as a tree of elements: load a text, select a single element by a path of element
// names ("GameData/AdType"), read attributes by name. A parser backend (pugixml on the desktop) is
// installed as an engine service; without one every document fails to load with a message.
//
// Only what the game asks for is offered: no entities, no DTDs, no XPath, so a downloaded document
// can neither reach files nor blow up in size while it is read.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace tf {

// What a parser backend provides for one element (or the document itself). Nodes keep their
// document alive, so an element held in a field stays valid however long it is kept.
class XmlNodeData {
 public:
  virtual ~XmlNodeData() = default;
  virtual std::string Name() const = 0;
  // The first direct child element with this name; null when there is none.
  virtual std::shared_ptr<const XmlNodeData> Child(const std::string& name) const = 0;
  virtual std::optional<std::string> Attribute(const std::string& name) const = 0;
};

// An element, or nothing (false) when a lookup found none.
class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(std::shared_ptr<const XmlNodeData> data) : data_(std::move(data)) {}

  explicit operator bool() const { return data_ != nullptr; }
  std::string name() const { return data_ ? data_->Name() : ""; }

  XmlNode Child(const std::string& name) const { return data_ ? XmlNode(data_->Child(name)) : XmlNode(); }

  // Follows a path of direct-child names separated by "/"; an empty path is this node.
  XmlNode SelectSingleNode(const std::string& path) const {
    XmlNode node = *this;
    size_t begin = 0;
    while (node && begin < path.size()) {
      size_t end = path.find('/', begin);
      if (end == std::string::npos) end = path.size();
      if (end > begin) node = node.Child(path.substr(begin, end - begin));
      begin = end + 1;
    }
    return node;
  }

  // The attribute's text; nothing when the element lacks it (or there is no element).
  std::optional<std::string> Attribute(const std::string& name) const {
    return data_ ? data_->Attribute(name) : std::nullopt;
  }

 private:
  std::shared_ptr<const XmlNodeData> data_;
};

// Either the document node of a parsed text or the parser's message.
struct XmlParseResult {
  XmlNode document;
  std::string error;  // empty when the text parsed
};

class XmlParser {
 public:
  virtual ~XmlParser() = default;
  virtual XmlParseResult Parse(const std::string& text) const = 0;
};

class XmlDocument {
 public:
  // Parses `text` with the running engine's parser; false, with error() telling why, when it does
  // not parse. A failed load leaves the document empty, so every selection from it finds nothing.
  bool LoadXml(const std::string& text) {
    Engine* engine = Engine::TryCurrent();
    const XmlParser* parser = engine != nullptr ? engine->Service<XmlParser>() : nullptr;
    if (parser == nullptr) return Failed("no XML parser in this run");
    XmlParseResult result = parser->Parse(text);
    if (!result.error.empty()) return Failed(result.error);
    root_ = result.document;
    error_.clear();
    return true;
  }

  const std::string& error() const { return error_; }
  XmlNode SelectSingleNode(const std::string& path) const { return root_.SelectSingleNode(path); }

 private:
  bool Failed(const std::string& error) {
    root_ = XmlNode();
    error_ = error;
    return false;
  }

  XmlNode root_;
  std::string error_;
};

}  // namespace tf
