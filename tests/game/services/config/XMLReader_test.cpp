// The configuration reader against a loopback server, with real curl and pugixml: each document is
// applied value by value into the services, the first bad or missing value stops the reading with
// what came before it kept, and every failure leaves the initial values with a log line.
#include "game/services/config/XMLReader.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/http_curl/CurlHttpDownloader.h"
#include "backends/http_curl/LoopbackServer.h"
#include "backends/xml_pugixml/PugiXmlParser.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notifications/NotificationController.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using namespace std::chrono_literals;
using Ints = std::vector<int32_t>;

constexpr const char* kCommonPath = "/ads2018/allcomman.xml";
constexpr const char* kCategoryPath = "/quellarid/categoryxmls/Action.xml";

// Encodes a real PNG in memory so that the true picture decoder has something to work on. Each
// byte of each RGBA pixel is 200, so the pictures differ only in size, and the tests tell them
// apart by width.
std::string PngBytes(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
  std::string png;
  // stb passes the encoded bytes to the callback, which appends them to the string given as
  // context. The last argument is the row stride in bytes, four per pixel, so the rows lie back to
  // back as in the vector.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

// One element of a document: its name and its attributes as written.
struct Element {
  std::string name;
  // Pasted into the document unchanged, so whoever fills it writes the quotes and escapes the
  // text, for example &amp; for an ampersand.
  std::string attributes;
};
using Elements = std::vector<Element>;

// Puts the elements under the root as self-closing children, in the order given. Nothing is
// escaped or checked, which lets a test place raw bytes in an attribute.
std::string Document(const std::string& root, const Elements& elements) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n";
  for (const Element& e : elements) text += "  <" + e.name + " " + e.attributes + "/>\n";
  return text + "</" + root + ">\n";
}

// Works on its own copy, so the caller's list stays whole. Every element of that name goes, and a
// name that is not there changes nothing.
Elements Without(Elements elements, const std::string& name) {
  std::erase_if(elements, [&](const Element& e) { return e.name == name; });
  return elements;
}

// Replaces the whole attribute string, so an attribute that is not repeated in the new text is
// missing from the document. It does not add an element when the name is absent.
Elements With(Elements elements, const std::string& name, const std::string& attributes) {
  for (Element& e : elements) {
    if (e.name == name) e.attributes = attributes;
  }
  return elements;
}

class XMLReaderTest : public testing::EngineFixture {
 protected:
  // Also called by hand from the tests that loop over cases. The engine services are set again
  // each time, while the loopback server is a member that outlives the round and keeps whatever
  // paths it was given.
  void SetUp() override {
    EngineFixture::SetUp();
    // The engine takes ownership of the downloader. The pointer kept here is borrowed and has the
    // concrete type because Settle needs its WaitForTransfers.
    curl_ =
        &static_cast<CurlHttpDownloader&>(engine().SetService<HttpDownloader>(std::make_unique<CurlHttpDownloader>()));
    engine().SetService<XmlParser>(MakePugiXmlParser());
    // A scene with nothing in it is enough for the tests that check whether the menu was opened
    // and is the active scene.
    engine().RegisterScene("Menu", 1, [](Engine&) {});
    // A later launch: the welcome gift was given, so an arriving menu-ad picture opens the menu.
    PlayerPrefs::SetString("IsGotWelcomeGift", "true");
    // Both documents answer 404 until a test serves them, so a test sees the effect of its own
    // document only. In a loop this also withdraws the document of the previous case.
    server_.Serve(kCommonPath, 404, "");
    server_.Serve(kCategoryPath, 404, "");
  }

  // The services as the start-up scene holds them, with scene values that a document may replace.
  void Launch() {
    // The fields are filled in before EndConstruction, so the three objects exist together and
    // hold their scene values before Settle runs the first frame. A document has to be served
    // before this call.
    engine().BeginConstruction();
    Object& services = engine().CreateObject("AdManager");
    ads_ = &services.AddComponent<AdManager>();
    ads_->Game_Category = AdManager::GameCategory::Action;
    // The category document is found from this base address and the game category, here Action,
    // which leads to kCategoryPath. The common document is given by its complete address instead.
    ads_->DocumentServerUrl = server_.Url("/");
    ads_->AllCommonUrl = server_.Url(kCommonPath);
    // These values differ from those in FullCommon, so a check can tell an untouched field from an
    // applied one: LcAdDelay is 9 here and 1.5 in the document, RateCoins 7 and 250.
    ads_->RateDesc = "scene rate text";
    ads_->ShareUrl = "https://scene.example/share";
    ads_->LcAdDelay = 9;
    ads_->RateCoins = 7;
    ads_->SharingPopInLevels = {99};
    ads_->ExitLink = "https://scene.example/exit";
    Object& notifications = engine().CreateObject("NotificationController");
    push_ = &notifications.AddComponent<NotificationController>();
    Object& reader = engine().CreateObject("XMLReader");
    reader.AddComponent<XMLReader>();
    // The menu scene can open while a test settles. Without this the scene change would destroy
    // the objects, and ads_ and push_ would point at nothing when the checks read them.
    for (Object* o : {&services, &notifications, &reader}) o->DontDestroyOnLoad();
    engine().EndConstruction();
  }

  // Runs frames, each after the transfers and picture decodes started so far have finished, so
  // that every download and every picture of a chain is handed over within a fixed number of frames.
  void Settle(int frames = 20) {
    for (int i = 0; i < frames; i++) {
      // A fatal assertion leaves only this helper, so after a timeout the failure is recorded and
      // the test body still goes on. The waits come before the step because that step hands over
      // what they waited for.
      ASSERT_TRUE(curl_->WaitForTransfers(10s));
      ASSERT_TRUE(Pictures::WaitForDecodes(10s));
      engine().Step();
    }
  }

  // The root name matters: the reader takes GameData here and games for the category document, and
  // reports a document with another root as having no root element.
  void ServeCommon(const Elements& elements) { server_.Serve(kCommonPath, 200, Document("GameData", elements)); }
  void ServeCategory(const Elements& elements) { server_.Serve(kCategoryPath, 200, Document("games", elements)); }

  // The complete document that the fault cases start from. Its values also try the edges of the
  // parsing: plus signs, an escaped ampersand, three pages for six slots, a third part after the
  // push ids, and picture numbers with gaps. It is built on each call because the picture
  // addresses depend on the running server.
  Elements FullCommon() const {
    return {
        {"PopUpLvls", "RateInLvls=\"3_8_15\" ShareInLvls=\"5_10\""},
        {"Coins", "RateCoins=\"250\" ShareCoins=\"+300\""},
        {"AdType", "RotationType=\"2_0_1\" RotationRewardType=\"3_3\""},
        {"Desc", "RateDesc=\"Rate &amp; get coins\" ShareDesc=\"Tell your friends\""},
        {"Addelay", "lcaddelay=\"1.5\" lfaddelay=\"2\" prelfdelay=\"0.25\" upldelay=\"+3.75\" Addelay=\"45\""},
        {"shareLink", "urlFB=\"https://share.example/treadfire\""},
        {"AdIn", "pages=\"1_2_3\""},
        {"Notification", "onesignal=\"0b7c9a6e-1111-2222-3333-444455556666_1234567_extra\""},
        {"moregames", "mgImgLink2=\"" + server_.Url("/mg/a.png") + "\" mgImgLink5=\"" + server_.Url("/mg/b.png") +
                          "\" mgLinkto1=\"https://games.example/1\" mgLinkto2=\"https://games.example/2\""},
    };
  }

  // Counts log lines, not occurrences: a line that holds the fragment twice adds one.
  int LogCount(const std::string& fragment) const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

  testing::LoopbackServer server_;
  // Borrowed pointers into the engine. SetUp renews the first and Launch the other two, so none of
  // them may be used across a TearDown.
  CurlHttpDownloader* curl_ = nullptr;
  AdManager* ads_ = nullptr;
  NotificationController* push_ = nullptr;
};

TEST_F(XMLReaderTest, CommonDocumentIsAppliedValueByValue) {
  server_.Serve("/mg/a.png", 200, PngBytes(4, 2), "image/png");
  server_.Serve("/mg/b.png", 200, PngBytes(3, 3), "image/png");
  ServeCommon(FullCommon());
  Launch();
  Settle();

  EXPECT_EQ(ads_->RatingPopInLevels, (Ints{3, 8, 15}));
  EXPECT_EQ(ads_->SharingPopInLevels, (Ints{5, 10}));
  EXPECT_EQ(ads_->RateCoins, 250);
  // The document says +300, so a leading plus sign is accepted in whole numbers, as it is for the
  // decimal +3.75 below.
  EXPECT_EQ(ads_->ShareCoins, 300);
  EXPECT_EQ(ads_->RotationAdsList, (Ints{2, 0, 1}));
  EXPECT_EQ(ads_->RotationVideoAdsList, (Ints{3, 3}));
  EXPECT_EQ(LogCount("ad rotations placed"), 2);  // start-up, then the new lists
  EXPECT_EQ(ads_->RateDesc, "Rate & get coins");
  EXPECT_EQ(ads_->ShareDesc, "Tell your friends");
  EXPECT_FLOAT_EQ(ads_->LcAdDelay, 1.5f);
  EXPECT_FLOAT_EQ(ads_->LfAdDelay, 2.0f);
  EXPECT_FLOAT_EQ(ads_->PreLfAdDelay, 0.25f);
  EXPECT_FLOAT_EQ(ads_->LsAdDelay, 3.75f);
  EXPECT_EQ(ads_->AdDelay, 45);
  // Set to minus the new delay of 45. At time 0 the last ad then counts as 0 - (-45) = 45 seconds
  // old, so the full delay has already passed.
  EXPECT_FLOAT_EQ(ads_->LastAdShownTime, -45.0f);
  EXPECT_EQ(ads_->ShareUrl, "https://share.example/treadfire");
  // Slots 3 to 5 keep their initial values.
  EXPECT_EQ(ads_->AdInPages, (std::array<int32_t, 6>{1, 2, 3, 4, 0, 6}));
  // The value is split at underscores, not hyphens: the first part is the app id, the second the
  // project id, and the part after them is ignored.
  EXPECT_EQ(push_->OneSignalAppID, "0b7c9a6e-1111-2222-3333-444455556666");
  EXPECT_EQ(push_->GoogleProjectID, "1234567");
  // Attributes 2 and 5 only: two pictures, linked to the first two links.
  EXPECT_EQ(ads_->MgImgLinkList, (std::vector<std::string>{server_.Url("/mg/a.png"), server_.Url("/mg/b.png")}));
  EXPECT_EQ(ads_->MgLinkToList, (std::vector<std::string>{"https://games.example/1", "https://games.example/2"}));
  ASSERT_EQ(ads_->MgImgList.size(), 2u);
  ASSERT_TRUE(ads_->MgImgList[0] && ads_->MgImgList[1]);
  EXPECT_EQ(ads_->MgImgList[0]->width, 4);
  EXPECT_EQ(ads_->MgImgList[1]->width, 3);
  EXPECT_EQ(LogCount("more-games pictures ready: 2"), 1);
  // The reader writes this line when a value stops the reading, so its absence shows that the
  // document was read to the end.
  EXPECT_FALSE(Log::Contains("---------- common document"));
}

// A common document that stops part-way: what was read before the fault stays, nothing after it.
TEST_F(XMLReaderTest, TheFirstBadOrMissingValueEndsTheReadingKeepingWhatCameBefore) {
  // Each case passes the full document through fault, serves the result and lets check look at the
  // services. The name is more than a label, because its first word decides which log line is
  // expected.
  struct Case {
    const char* name;
    std::function<Elements(Elements)> fault;
    std::function<void(const AdManager&, const NotificationController&)> check;
  };
  const Case cases[] = {
      {"no Desc: only pop-up levels, coins and rotations", [](Elements e) { return Without(e, "Desc"); },
       [](const AdManager& a, const NotificationController& p) {
         // The reading follows a fixed order, not the order of elements: pop-up levels, coins and
         // rotations come before Desc, while delays, share link, pages, push ids and more games
         // come after it and are not reached.
         EXPECT_EQ(a.RatingPopInLevels, (Ints{3, 8, 15}));
         EXPECT_EQ(a.RotationVideoAdsList, (Ints{3, 3}));
         EXPECT_EQ(a.RateCoins, 250);
         EXPECT_EQ(a.RateDesc, "scene rate text");
         EXPECT_FLOAT_EQ(a.LcAdDelay, 9);
         EXPECT_EQ(a.ShareUrl, "https://scene.example/share");
         // These are the initial pages. Slots 4 to 6 hold 4, 0 and 6 before any document, which is
         // why the full document with pages 1_2_3 ends as 1, 2, 3, 4, 0, 6.
         EXPECT_EQ(a.AdInPages, (std::array<int32_t, 6>{1, 0, 0, 4, 0, 6}));
         EXPECT_EQ(p.OneSignalAppID, "");
         EXPECT_TRUE(a.MgImgLinkList.empty());
       }},
      {"empty RateInLvls empties the list and ends there",
       [](Elements e) { return With(e, "PopUpLvls", "RateInLvls=\"\" ShareInLvls=\"5\""); },
       [](const AdManager& a, const NotificationController&) {
         // The old list is cleared before the items are parsed, and the empty text yields no
         // number, so the reading ends before ShareInLvls and the scene's 99 remains.
         EXPECT_TRUE(a.RatingPopInLevels.empty());
         EXPECT_EQ(a.SharingPopInLevels, (Ints{99}));
       }},
      {"a bad list item keeps the items before it",
       [](Elements e) { return With(e, "PopUpLvls", "RateInLvls=\"3_x_15\" ShareInLvls=\"5\""); },
       [](const AdManager& a, const NotificationController&) {
         // Items are stored one at a time: 3 is added, x fails, and 15 is never looked at.
         EXPECT_EQ(a.RatingPopInLevels, (Ints{3}));
         EXPECT_EQ(a.SharingPopInLevels, (Ints{99}));
       }},
      {"a number beyond 32 bits does not parse",
       [](Elements e) { return With(e, "Coins", "RateCoins=\"4294967296\" ShareCoins=\"1\""); },
       [](const AdManager& a, const NotificationController&) {
         // 4294967296 is 2 to the power 32, which would become 0 if it were cut to 32 bits. The
         // scene's 7 has to stay, and the rotations, read after the coins, keep their initial 1,
         // 2, 3.
         EXPECT_EQ(a.RateCoins, 7);
         EXPECT_EQ(a.RotationAdsList, (Ints{1, 2, 3}));
       }},
      {"all read: a negative coin reward is a number like any other and the reading goes on",
       [](Elements e) { return With(e, "Coins", "RateCoins=\"5\" ShareCoins=\"-300\""); },
       [](const AdManager& a, const NotificationController& p) {
         EXPECT_EQ(a.RateCoins, 5);
         EXPECT_EQ(a.ShareCoins, -300);
         EXPECT_EQ(a.RotationAdsList, (Ints{2, 0, 1}));
         EXPECT_FLOAT_EQ(a.LcAdDelay, 1.5f);
         EXPECT_EQ(a.ShareUrl, "https://share.example/treadfire");
         EXPECT_EQ(p.GoogleProjectID, "1234567");
       }},
      {"a comma is not a decimal separator",
       [](Elements e) {
         return With(e, "Addelay", "lcaddelay=\"1,5\" lfaddelay=\"2\" prelfdelay=\"1\" upldelay=\"1\" Addelay=\"45\"");
       },
       [](const AdManager& a, const NotificationController&) {
         // The text 1,5 is refused as a whole and not read as 1. Desc comes before the delays and
         // is applied, while AdDelay, the last of them, keeps its initial 90.
         EXPECT_FLOAT_EQ(a.LcAdDelay, 9);
         EXPECT_EQ(a.RateDesc, "Rate & get coins");
         EXPECT_EQ(a.AdDelay, 90);
       }},
      {"a delay that is not finite does not parse",
       [](Elements e) {
         return With(e, "Addelay", "lcaddelay=\"inf\" lfaddelay=\"2\" prelfdelay=\"1\" upldelay=\"1\" Addelay=\"45\"");
       },
       [](const AdManager& a, const NotificationController&) { EXPECT_FLOAT_EQ(a.LcAdDelay, 9); }},
      {"more than six pages writes six slots and skips the push ids",
       [](Elements e) { return With(e, "AdIn", "pages=\"0_0_0_0_0_0_1\""); },
       [](const AdManager& a, const NotificationController& p) {
         // The six zeros are written over the initial 1, 0, 0, 4, 0, 6 before the seventh item is
         // found to have no slot. That ends the reading, so the push ids that follow are not
         // taken.
         EXPECT_EQ(a.AdInPages, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
         EXPECT_EQ(p.OneSignalAppID, "");
       }},
      {"all six pages on, no Notification element, no moregames",
       [](Elements e) {
         return Without(Without(With(e, "AdIn", "pages=\"1_2_3_4_5_6\""), "Notification"), "moregames");
       },
       [](const AdManager& a, const NotificationController& p) {
         // The name of this case begins with "all", so no fault line is expected: with all six
         // pages on, the absent Notification and moregames elements are not reported as missing
         // values.
         EXPECT_EQ(a.AdInPages, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
         EXPECT_EQ(p.OneSignalAppID, "");
         EXPECT_TRUE(a.MgImgList.empty());
       }},
      {"push ids without an underscore write the app id and stop",
       [](Elements e) { return With(e, "Notification", "onesignal=\"only-the-app-id\""); },
       [](const AdManager& a, const NotificationController& p) {
         // The app id is stored before the second part is looked for. Its absence then ends the
         // reading, so the more-games lists, which come later, stay empty.
         EXPECT_EQ(p.OneSignalAppID, "only-the-app-id");
         EXPECT_EQ(p.GoogleProjectID, "");
         EXPECT_TRUE(a.MgImgLinkList.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each round first takes that state down and
    // builds a fresh engine. The state of the last round is left for the framework to take down.
    TearDown();
    SetUp();
    ServeCommon(c.fault(FullCommon()));
    Launch();
    Settle();
    c.check(*ads_, *push_);
    // A case counts as fully read when its name starts with "all " including the space. Renaming a
    // case can therefore change what is expected of the log.
    bool fullRead = std::string(c.name).starts_with("all ");
    EXPECT_EQ(Log::Contains("---------- common document: "), !fullRead);
  }
}

TEST_F(XMLReaderTest, FailedDocumentsLeaveTheInitialValues) {
  struct Case {
    const char* name;
    // Sets up the answers of both addresses. The first case leaves it empty and so relies on the
    // 404 answers from SetUp.
    std::function<void(testing::LoopbackServer&)> serve;
    const char* line;
    int pushStarts;  // a category document that does not parse still starts the push service
  };
  const Case cases[] = {
      {"refused downloads", [](testing::LoopbackServer&) {}, "---------- error DoSomething", 0},
      {"malformed documents",
       [](testing::LoopbackServer& server) {
         // The first value is readable, but PopUpLvls is never closed. The document is parsed as a
         // whole before anything is applied, so not even that value reaches the services.
         server.Serve(kCommonPath, 200, "<GameData><PopUpLvls RateInLvls=\"1\"></GameData>");
         server.Serve(kCategoryPath, 200, "<games><common mimg=\"x\"");
       },
       "----------------Error loading :\n", 1},
      {"documents with other roots",
       [](testing::LoopbackServer& server) {
         // Familiar elements under a foreign root are not picked up. Unlike a document that does
         // not parse, this one also leaves the push service unstarted.
         server.Serve(kCommonPath, 200, "<Other><PopUpLvls RateInLvls=\"1\" ShareInLvls=\"1\"/></Other>");
         server.Serve(kCategoryPath, 200, "<Other><common mimg=\"\" linkto=\"\" MgLink=\"\" exitLink=\"\"/></Other>");
       },
       "no root element", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.serve(server_);
    Launch();
    Settle();
    EXPECT_TRUE(Log::Contains(c.line));
    EXPECT_EQ(ads_->SharingPopInLevels, (Ints{99}));
    EXPECT_EQ(ads_->RotationAdsList, (Ints{1, 2, 3}));
    EXPECT_EQ(ads_->AdDelay, 90);
    EXPECT_EQ(ads_->AdInPages, (std::array<int32_t, 6>{1, 0, 0, 4, 0, 6}));
    EXPECT_EQ(ads_->ExitLink, "https://scene.example/exit");
    EXPECT_EQ(push_->startCount(), c.pushStarts);
  }
}

TEST_F(XMLReaderTest, WithoutNetworkNothingIsFetchedForTheWholeRun) {
  ServeCommon(FullCommon());
  // Has to come before Launch, since the reader looks at the network when it starts. Both
  // documents are ready on the server, so zero hits shows that no request was made.
  Device::SetNetworkReachable(false);
  Launch();
  Settle();
  // One line for each of the two documents. The count stays at two over all the frames of Settle,
  // so there is no further attempt.
  EXPECT_EQ(LogCount("No Internet Connection to get XML data"), 2);
  EXPECT_EQ(server_.Hits(kCommonPath) + server_.Hits(kCategoryPath), 0);
  EXPECT_TRUE(ads_->RatingPopInLevels.empty());
  EXPECT_TRUE(ads_->MgImgList.empty());
  EXPECT_EQ(push_->startCount(), 0);
}

TEST_F(XMLReaderTest, CategoryDocumentTakesThisAppsElementOrElseTheSharedOne) {
  const std::string app = Device::identifier();
  // Shared by all the elements, so the addresses come out the same in both cases and only the push
  // id shows which element was used.
  const std::string addresses =
      "linkto=\"https://promo.example/go\" MgLink=\"https://promo.example/more\" "
      "exitLink=\"https://promo.example/exit\"";
  struct Case {
    const char* name;
    Elements elements;
    const char* foundLine;
    const char* appId;
  };
  const Case cases[] = {
      {"own element",
       {{"common", "onesignal=\"shared_1\" mimg=\"\" " + addresses},
        {app, "onesignal=\"own-app_42\" mimg=\"\" " + addresses}},
       "---------- found",
       "own-app"},
      {"shared element: its push ids are never read",
       {{"com.someone.else", "onesignal=\"other_1\" mimg=\"\" " + addresses},
        {"common", "onesignal=\"shared_1\" mimg=\"\" " + addresses}},
       "not found",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ServeCategory(c.elements);
    Launch();
    Settle();
    EXPECT_TRUE(Log::Contains(c.foundLine));
    // In the second case the shared element does carry shared_1, yet the app id stays empty. The
    // push service is started once either way.
    EXPECT_EQ(push_->OneSignalAppID, c.appId);
    EXPECT_EQ(ads_->MenuAdImgLink, "");
    EXPECT_EQ(ads_->MenuAdLinkTo, "https://promo.example/go");
    EXPECT_EQ(ads_->MgLink, "https://promo.example/more");
    EXPECT_EQ(ads_->ExitLink, "https://promo.example/exit");
    EXPECT_TRUE(Log::Contains("web pages to preload"));
    EXPECT_EQ(push_->startCount(), 1);
    // An empty mimg means no menu ad: nothing is fetched and the menu waits for its timer.
    EXPECT_FALSE(ads_->menuAdImg);
    EXPECT_FALSE(Log::Contains("menuAd not loaded="));
  }
}

// The addresses are read in the order mimg, linkto, MgLink, exitLink. The first three are kept
// when the last is missing, but the picture is requested only after all four are read, hence no
// hit on a picture the server does have.
TEST_F(XMLReaderTest, CategoryDocumentMissingAnAddressFetchesNoMenuAdAndStartsNoPush) {
  server_.Serve("/ad.png", 200, PngBytes(8, 4), "image/png");
  ServeCategory({{"common", "mimg=\"" + server_.Url("/ad.png") +
                                "\" linkto=\"https://promo.example/go\" "
                                "MgLink=\"https://promo.example/more\""}});
  Launch();
  Settle();
  EXPECT_EQ(ads_->MenuAdImgLink, server_.Url("/ad.png"));
  EXPECT_EQ(ads_->MgLink, "https://promo.example/more");
  EXPECT_EQ(ads_->ExitLink, "https://scene.example/exit");
  EXPECT_TRUE(Log::Contains("---------- category document: common/@exitLink is missing"));
  EXPECT_EQ(server_.Hits("/ad.png"), 0);
  EXPECT_EQ(push_->startCount(), 0);
}

TEST_F(XMLReaderTest, MenuAdPictureThatArrivesOpensTheMenuAtOnce) {
  server_.Serve("/ad.png", 200, PngBytes(8, 4), "image/png");
  ServeCategory({{"common", "mimg=\"" + server_.Url("/ad.png") +
                                "\" linkto=\"https://promo.example/go\" MgLink=\"m\" exitLink=\"e\""}});
  Launch();
  Settle();
  ASSERT_TRUE(ads_->menuAdImg);
  EXPECT_EQ(ads_->menuAdImg->width, 8);
  EXPECT_TRUE(Log::Contains("opening the menu scene, from xml: true"));
  EXPECT_EQ(engine().activeScene().name, "Menu");
  // Little game time may have passed, so the menu was opened by the arrival of the picture and not
  // by a long wait.
  EXPECT_LT(Time::time(), 1.0f);
}

TEST_F(XMLReaderTest, MenuAdPictureThatFailsIsLoggedAndLeavesNoPicture) {
  struct Case {
    int status;
    std::string body;
    const char* line;
  };
  // The first body is sent as image/png with status 200 and still fails, because the bytes decide
  // and not the declared type. The second never gets as far as decoding.
  const Case cases[] = {
      {200, "<html>this is not a picture</html>", "menuAd not loaded=not a picture"},
      {404, "", "menuAd not loaded=HTTP 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    server_.Serve("/ad.png", c.status, c.body, "image/png");
    ServeCategory({{"common", "mimg=\"" + server_.Url("/ad.png") + "\" linkto=\"l\" MgLink=\"m\" exitLink=\"e\""}});
    Launch();
    Settle();
    EXPECT_TRUE(Log::Contains(c.line));
    EXPECT_FALSE(ads_->menuAdImg);
    EXPECT_FALSE(Log::Contains("opening the menu scene"));
  }
}

TEST_F(XMLReaderTest, MoreGamesPicturesAreFetchedOnceEachInOrderAndBadOnesStayEmpty) {
  server_.Serve("/mg/a.png", 200, PngBytes(2, 2), "image/png");
  server_.Serve("/mg/broken.png", 200, "GIF89a but not really", "image/png");
  const std::string a = server_.Url("/mg/a.png");
  const std::string broken = server_.Url("/mg/broken.png");
  // Numbers 1, 3 and 10 become list positions 0, 1 and 2. The first and last share one address,
  // which puts the reuse of a picture to the test.
  std::string pictures = "mgImgLink1=\"" + a + "\" mgImgLink3=\"" + broken + "\" mgImgLink10=\"" + a + "\"";
  std::string links = "mgLinkto1=\"https://g/1\" mgLinkto2=\"https://g/2\" mgLinkto3=\"https://g/3\"";
  ServeCommon(With(FullCommon(), "moregames", pictures + " " + links));
  Launch();
  Settle();
  ASSERT_EQ(ads_->MgImgList.size(), 3u);
  EXPECT_TRUE(ads_->MgImgList[0]);
  // The failed picture keeps its place as an empty entry, so later pictures still line up with
  // their links. It counts towards the three reported as ready.
  EXPECT_FALSE(ads_->MgImgList[1]);
  // The same address again reuses the picture already there, and as the last entry it fills the panel.
  EXPECT_EQ(ads_->MgImgList[2], ads_->MgImgList[0]);
  EXPECT_EQ(server_.Hits("/mg/a.png"), 1);
  EXPECT_EQ(server_.Hits("/mg/broken.png"), 1);
  EXPECT_TRUE(Log::Contains("could not be decoded"));
  EXPECT_EQ(LogCount("more-games pictures ready: 3"), 1);
}

// Pictures and links are paired by position, not by number: mgLinkto2 becomes the first link and
// belongs to the first picture. The second picture has an empty place in the list but is never
// requested, and the ready line does not appear.
TEST_F(XMLReaderTest, FewerLinksThanPicturesStopsTheChainAtTheLastLink) {
  server_.Serve("/mg/a.png", 200, PngBytes(2, 2), "image/png");
  server_.Serve("/mg/b.png", 200, PngBytes(2, 2), "image/png");
  std::string moregames = "mgImgLink1=\"" + server_.Url("/mg/a.png") + "\" mgImgLink2=\"" + server_.Url("/mg/b.png") +
                          "\" mgLinkto2=\"https://g/2\"";
  ServeCommon(With(FullCommon(), "moregames", moregames));
  Launch();
  Settle();
  EXPECT_EQ(ads_->MgLinkToList, (std::vector<std::string>{"https://g/2"}));
  ASSERT_EQ(ads_->MgImgList.size(), 2u);
  EXPECT_TRUE(ads_->MgImgList[0]);
  EXPECT_FALSE(ads_->MgImgList[1]);
  EXPECT_EQ(server_.Hits("/mg/b.png"), 0);
  EXPECT_FALSE(Log::Contains("more-games pictures ready"));
}

// Bytes that are not UTF-8 (a document saved as Latin-1) never reach the pop-up texts.
TEST_F(XMLReaderTest, TextThatIsNotUtf8IsRepairedBeforeItIsRead) {
  // The byte E9 opens a three-byte sequence in UTF-8, but a space follows, so it is invalid on its
  // own. It alone is replaced by EF BF BD, the encoding of U+FFFD, and the space after it
  // survives.
  ServeCommon(With(FullCommon(), "Desc", "RateDesc=\"Caf\xE9 coins\" ShareDesc=\"Tell your friends\""));
  Launch();
  Settle();
  EXPECT_EQ(ads_->RateDesc, "Caf\xEF\xBF\xBD coins");
  EXPECT_EQ(ads_->ShareDesc, "Tell your friends");
  EXPECT_EQ(LogCount("1 byte sequences that are not UTF-8 were replaced"), 1);
}

}  // namespace
}  // namespace tf
