#include "backends/xml_pugixml/PugiXmlParser.h"

#include <pugixml.hpp>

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

class PugiXmlParser : public XmlParser {
 public:
  XmlParseResult Parse(const std::string& text) const override {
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
