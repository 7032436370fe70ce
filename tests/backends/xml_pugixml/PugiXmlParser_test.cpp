// XML documents through pugixml: paths of element names, attributes by name, parse failures with
// the parser's message, and nothing read from outside the text.
#include "backends/xml_pugixml/PugiXmlParser.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/xml.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class XmlDocumentTest : public testing::EngineFixture {
 protected:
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
  XmlNode root = document.SelectSingleNode("GameData");
  ASSERT_TRUE(root);
  EXPECT_EQ(root.name(), "GameData");
  // The first element of a name wins.
  EXPECT_EQ(document.SelectSingleNode("GameData/AdType").Attribute("RotationType"), "1_2_3");
  EXPECT_EQ(root.Child("AdType").Attribute("Empty"), "");
  EXPECT_EQ(root.Child("Desc").Attribute("RateDesc"), "Rate & win");
  EXPECT_FALSE(root.Child("AdType").Attribute("Missing"));
  EXPECT_FALSE(document.SelectSingleNode("GameData/Nothing/AdType"));
  EXPECT_FALSE(document.SelectSingleNode("games"));
  EXPECT_FALSE(XmlNode().Child("x").Attribute("y"));
}

TEST_F(XmlDocumentTest, MalformedTextIsAFailureWithTheParsersMessage) {
  const char* texts[] = {"", "<GameData><AdType></GameData>", "not xml at all", "<a b=\"1></a>", "<?xml?>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    XmlDocument document;
    EXPECT_FALSE(document.LoadXml(text));
    EXPECT_FALSE(document.error().empty());
    EXPECT_FALSE(document.SelectSingleNode("GameData"));
  }
  XmlDocument document;
  document.LoadXml("<GameData><AdType></GameData>");
  EXPECT_NE(document.error().find("offset"), std::string::npos) << document.error();
}

TEST_F(XmlDocumentTest, EntitiesDeclaredInTheDocumentReachNothingOutsideIt) {
  XmlDocument document;
  ASSERT_TRUE(
      document.LoadXml("<!DOCTYPE GameData [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                       "<GameData><Desc RateDesc=\"&secret;\"/></GameData>"));
  std::string text = document.SelectSingleNode("GameData/Desc").Attribute("RateDesc").value_or("");
  EXPECT_EQ(text.find("root:"), std::string::npos) << text;
}

TEST_F(XmlDocumentTest, AnElementKeptInAFieldOutlivesItsDocument) {
  XmlNode kept;
  {
    XmlDocument document;
    ASSERT_TRUE(document.LoadXml("<games><common mimg=\"https://a.example/p.png\"/></games>"));
    kept = document.SelectSingleNode("games");
  }
  EXPECT_EQ(kept.Child("common").Attribute("mimg"), "https://a.example/p.png");
}

TEST_F(XmlDocumentTest, WithoutAParserEveryDocumentFails) {
  engine().RemoveService(typeid(XmlParser));
  XmlDocument document;
  EXPECT_FALSE(document.LoadXml("<GameData/>"));
  EXPECT_NE(document.error().find("parser"), std::string::npos);
}

}  // namespace
}  // namespace tf
