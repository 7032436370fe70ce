// XML documents through pugixml: paths of element names, attributes by name, parse failures with
// the parser's message, and nothing read from outside the text.
#include "backends/xml_pugixml/PugiXmlParser.h"

#include <gtest/gtest.h>

#include "game/services/config/XMLReader.h"
#include "platform/engine.h"
#include "platform/xml.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// The pugixml parser is installed as the engine's XmlParser service, and the tests reach it
// through XmlDocument and XmlNode, which are given no parser directly. LoadXml reports success and
// leaves a message in error() when it fails. Lookups then go by path from the document or by child
// name from a node, and an attribute comes back as an optional string. Several tests also read the
// log, where repaired character references are reported.
class XmlDocumentTest : public testing::EngineFixture {
 protected:
  // The service has to be in place before a test calls LoadXml, since a document without a parser
  // fails to load.
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<XmlParser>(MakePugiXmlParser());
  }
};

TEST_F(XmlDocumentTest, SelectsElementsByPathAndReadsAttributes) {
  XmlDocument document;
  ASSERT_TRUE(
      document.LoadXml("<?xml version=\"1.0\"?><GameData><AdType RotationType=\"1_2_3\" Empty=\"\"/>"
                       "<AdType RotationType=\"second\"/><Desc RateDesc=\"Rate &amp; win\"/></GameData>"));
  // A path starts with the root element's own name, not below it.
  XmlNode root = document.SelectSingleNode("GameData");
  ASSERT_TRUE(root);
  EXPECT_EQ(root.name(), "GameData");
  // The first element of a name wins.
  EXPECT_EQ(document.SelectSingleNode("GameData/AdType").Attribute("RotationType"), "1_2_3");
  // An attribute that is present but empty reads as "", while a missing one has no value at all;
  // callers can tell the two apart.
  EXPECT_EQ(root.Child("AdType").Attribute("Empty"), "");
  EXPECT_EQ(root.Child("Desc").Attribute("RateDesc"), "Rate & win");
  EXPECT_FALSE(root.Child("AdType").Attribute("Missing"));
  // A path that breaks off halfway gives an empty node, even though GameData/AdType itself exists.
  EXPECT_FALSE(document.SelectSingleNode("GameData/Nothing/AdType"));
  EXPECT_FALSE(document.SelectSingleNode("games"));
  // An empty node still answers Child and Attribute with nothing, so a chain of lookups needs no
  // check at each step.
  EXPECT_FALSE(XmlNode().Child("x").Attribute("y"));
}

TEST_F(XmlDocumentTest, MalformedTextIsAFailureWithTheParsersMessage) {
  // In order: no text, a closing tag that does not match, no element at all, an attribute value
  // left open, and a declaration with no root element.
  const char* texts[] = {"", "<GameData><AdType></GameData>", "not xml at all", "<a b=\"1></a>", "<?xml?>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    XmlDocument document;
    EXPECT_FALSE(document.LoadXml(text));
    EXPECT_FALSE(document.error().empty());
    // The second text opens with a good GameData element, yet a failed load must leave none of it
    // to be selected.
    EXPECT_FALSE(document.SelectSingleNode("GameData"));
  }
  XmlDocument document;
  document.LoadXml("<GameData><AdType></GameData>");
  // The message says where in the text parsing stopped, so a bad server reply can be traced from
  // the log.
  EXPECT_NE(document.error().find("offset"), std::string::npos) << document.error();
}

// An external entity may be declared, and the document still loads, but the file it names must not
// be read in. The test leaves open what the attribute holds instead; it looks only for "root:",
// which the password file of a Unix system normally contains.
TEST_F(XmlDocumentTest, EntitiesDeclaredInTheDocumentReachNothingOutsideIt) {
  XmlDocument document;
  ASSERT_TRUE(
      document.LoadXml("<!DOCTYPE GameData [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                       "<GameData><Desc RateDesc=\"&secret;\"/></GameData>"));
  std::string text = document.SelectSingleNode("GameData/Desc").Attribute("RateDesc").value_or("");
  EXPECT_EQ(text.find("root:"), std::string::npos) << text;
}

// Character references are text from the server too: one that names no character reaches the
// pages as U+FFFD, with a warning, never as bytes that are not UTF-8 or as a text cut short.
TEST_F(XmlDocumentTest, ReferencesToNoCharacterBecomeTheReplacementCharacter) {
  // Each reference is placed between an "a" and a "b", so a text cut short shows up as a missing
  // "b".
  struct Case {
    const char* why;
    const char* reference;
    std::string read;
  };
  const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  // Decimal 57343 is 0xDFFF, the last low surrogate. 0x100000041 keeps only 0x41, the letter A, if
  // it is cut to 32 bits, so the size of the number must be judged before it is narrowed. The very
  // long number would overflow 64 bits as well. U+10FFFF is the highest code point and must
  // survive as its four UTF-8 bytes.
  const Case cases[] = {
      {"a high surrogate", "&#xD800;", "a" + kReplacement + "b"},
      {"a low surrogate, in decimal", "&#57343;", "a" + kReplacement + "b"},
      {"zero, which would cut the text", "&#0;", "a" + kReplacement + "b"},
      {"zero with leading zeros", "&#x0000;", "a" + kReplacement + "b"},
      {"just past the last code point", "&#x110000;", "a" + kReplacement + "b"},
      {"a number that wraps to a letter in 32 bits", "&#x100000041;", "a" + kReplacement + "b"},
      {"a very long number", "&#99999999999999999999999;", "a" + kReplacement + "b"},
      {"the last code point, which is kept", "&#x10FFFF;", std::string("a\xF4\x8F\xBF\xBF") + "b"},
      {"a letter, which is kept", "&#65;", "aAb"},
      {"a line feed, which is kept (the log escapes it)", "&#10;", "a\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Log::Clear();
    XmlDocument document;
    // The same reference stands in an attribute and in element text, so both pass through the
    // load; the attribute is the one read back.
    ASSERT_TRUE(document.LoadXml(std::string("<GameData><Desc RateDesc=\"a") + c.reference + "b\">a" + c.reference +
                                 "b</Desc></GameData>"));
    std::string read = document.SelectSingleNode("GameData/Desc").Attribute("RateDesc").value_or("");
    EXPECT_EQ(read, c.read);
    // The repair works on a copy, so the failure message can still show the text as it was read. A
    // result of 0 means there was nothing to mend.
    std::string repaired = read;
    EXPECT_EQ(XMLReader::RepairUtf8(repaired), 0u) << "not UTF-8: " << read;
    // The warning is expected exactly when the expected text holds U+FFFD, so kept characters such
    // as the line feed must not raise it.
    const bool replaced = c.read.find(kReplacement) != std::string::npos;
    EXPECT_EQ(Log::Contains("character references to no character"), replaced);
  }
}

// An escaped ampersand makes the rest plain text, which is shown as written.
TEST_F(XmlDocumentTest, TextThatOnlyLooksLikeAReferenceIsLeftAsItIs) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadXml("<GameData><Desc RateDesc=\"&amp;#0; &amp;#xD800;\"/></GameData>"));
  // Decoding happens once: "&amp;" becomes "&", and the "&#0;" this forms must not be decoded
  // again.
  EXPECT_EQ(document.SelectSingleNode("GameData/Desc").Attribute("RateDesc"), "&#0; &#xD800;");
  EXPECT_FALSE(Log::Contains("character references to no character"));
}

TEST_F(XmlDocumentTest, AnElementKeptInAFieldOutlivesItsDocument) {
  XmlNode kept;
  {
    // The document is destroyed at the end of this block, so the node copied out of it must itself
    // keep alive whatever it reads from.
    XmlDocument document;
    ASSERT_TRUE(document.LoadXml("<games><common mimg=\"https://a.example/p.png\"/></games>"));
    kept = document.SelectSingleNode("games");
  }
  EXPECT_EQ(kept.Child("common").Attribute("mimg"), "https://a.example/p.png");
}

TEST_F(XmlDocumentTest, WithoutAParserEveryDocumentFails) {
  // The service is removed by the interface type it was registered under, not by the pugixml
  // class. Loading must then fail with a message that names the parser.
  engine().RemoveService(typeid(XmlParser));
  XmlDocument document;
  EXPECT_FALSE(document.LoadXml("<GameData/>"));
  EXPECT_NE(document.error().find("parser"), std::string::npos);
}

}  // namespace
}  // namespace tf
