// The operator's configuration tools: lint reads a document with the game's own reader and says
// where it stops, diff says what players would see change, serve hands a folder to a game.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/config/ConfigServer.h"
#include "app/config/DocumentDiff.h"
#include "app/config/DocumentLint.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Checks the operator's lint, diff and serve tools against the sample documents. Lint turns a text
// into a LintReport with the values read, the place of a stop and any notes; the diff compares two
// such reports, so it sees a document just as far as the reading got. ConfigServer hands out the
// sample folder over HTTP from a second thread. Broken documents are made by changing a sample
// with Replaced, and expected lines are looked up with LineOf, so the samples can gain or lose
// lines without upsetting the tests.
const fs::path kSamples = fs::path(TF_SOURCE_DIR) / "content" / "samples";

// Reads in binary mode, so the text can be compared byte for byte with what the server sends. A
// file that cannot be opened gives an empty string, not a failure here.
std::string ReadSample(const std::string& name) {
  std::ifstream in(kSamples / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Changes the first occurrence and leaves later ones alone. A fragment that is not found fails the
// test, because an unchanged sample would leave the case checking nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The 1-based line of the first `fragment` in `text`.
int LineOf(const std::string& text, const std::string& fragment) {
  size_t at = text.find(fragment);
  // Counts the newlines before the match and adds 1, so a match on the first line gives 1. 0 means
  // not found and can never be a real line.
  return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// The second argument is the app id whose element is wanted from a category document. When it is
// left out, the lint picks this game's own element.
LintReport Lint(const std::string& text, std::optional<std::string> category = std::nullopt) {
  return DocumentLint::Read(text, DocumentLint::Options{std::move(category)});
}

TEST(ConfigLintTest, BothSampleDocumentsReadToTheEndWithEveryValueAndItsLine) {
  std::string common = ReadSample("allcomman.xml");
  LintReport report = Lint(common);
  EXPECT_EQ(report.outcome, LintReport::Outcome::ReadToTheEnd);
  EXPECT_EQ(report.ExitStatus(), 0);
  EXPECT_EQ(report.kind, "common");
  ASSERT_FALSE(report.values.empty());
  EXPECT_EQ(report.values.front().element, "PopUpLvls");
  EXPECT_EQ(report.values.front().attribute, "RateInLvls");
  EXPECT_EQ(report.values.front().at.line, LineOf(common, "RateInLvls=\"3_8_15\""));
  EXPECT_FALSE(report.values.front().controls.empty());
  EXPECT_EQ(report.values.back().attribute, "mgLinkto2");
  for (const LintValue& value : report.values) {
    EXPECT_FALSE(value.controls.empty()) << value.element << "/@" << value.attribute;
    // The leading space keeps a name from matching the tail of a longer one, and the value tells
    // apart attributes of the same name. The sample must therefore have a space before its
    // attributes, even at the start of a line.
    EXPECT_EQ(value.at.line, LineOf(common, " " + value.attribute + "=\"" + value.value)) << value.attribute;
  }

  std::string category = ReadSample("Action.xml");
  report = Lint(category);
  EXPECT_EQ(report.outcome, LintReport::Outcome::ReadToTheEnd);
  EXPECT_EQ(report.kind, "category");
  EXPECT_EQ(report.pickedElement, "com.treadfire.tankbattle");
  ASSERT_EQ(report.values.size(), 5u) << "onesignal, mimg, linkto, MgLink and exitLink of this app's element";
  // Values are listed in reading order, so index 1 is mimg, right after onesignal.
  EXPECT_EQ(report.values[1].value, "http://127.0.0.1:8080/menu-ad.png");

  // Another app of the category gets the common element, without push ids.
  report = Lint(category, "com.example.other");
  EXPECT_EQ(report.pickedElement, "common");
  // One fewer than for this game's element, because the push ids are not read from the common one.
  ASSERT_EQ(report.values.size(), 4u);
  EXPECT_EQ(report.values[0].element, "common");
  // An attribute with an empty text still counts as read and stays in the list.
  EXPECT_EQ(report.values[3].value, "");
}

TEST(ConfigLintTest, ABrokenDocumentReportsWhereTheReadingStopsAndWhy) {
  const std::string common = ReadSample("allcomman.xml");
  // The element, attribute, value and expected fields describe a stop and are compared just for
  // StoppedEarly. lineOf is compared whenever it is filled in, so it also covers the text that
  // does not parse.
  struct Case {
    const char* name;
    std::string text;
    LintReport::Outcome outcome;
    std::string element, attribute;
    std::optional<std::string> value;
    std::string lineOf;  // the text on the line the stop is reported at
    std::string expected;
  };
  // A bad value is reported on its own line. A missing attribute has no line, so its element's
  // line stands in, and a missing element is reported at its parent, here GameData. Names are
  // case-sensitive, which is why sharelink counts as a missing shareLink. The list 1__3 splits
  // into "1", "" and "3", and the empty middle item is what gets refused.
  const Case cases[] = {
      {"a bad value mid-document", Replaced(common, "lcaddelay=\"1.5\"", "lcaddelay=\"1,5\""),
       LintReport::Outcome::StoppedEarly, "Addelay", "lcaddelay", "1,5", "lcaddelay=\"1,5\"", "decimal"},
      {"a missing element", Replaced(common, "<shareLink urlFB", "<sharelink urlFB"), LintReport::Outcome::StoppedEarly,
       "shareLink", "", std::nullopt, "<GameData>", "shareLink element"},
      {"a missing attribute", Replaced(common, "ShareDesc=", "ShareText="), LintReport::Outcome::StoppedEarly, "Desc",
       "ShareDesc", std::nullopt, "<Desc RateDesc", "ShareDesc"},
      {"a list of seven page numbers", Replaced(common, "pages=\"1_2_3_4_0_6\"", "pages=\"1_2_3_4_0_6_7\""),
       LintReport::Outcome::StoppedEarly, "AdIn", "pages", "1_2_3_4_0_6_7", "pages=\"1_2_3_4_0_6_7\"", "at most 6"},
      {"a bad item in a list", Replaced(common, "RotationType=\"1_2_3\"", "RotationType=\"1__3\""),
       LintReport::Outcome::StoppedEarly, "AdType", "RotationType", "1__3", "RotationType=\"1__3\"", "\"\" is not one"},
      {"push ids without an underscore", Replaced(common, "000000000000_000000000000", "000000000000"),
       LintReport::Outcome::StoppedEarly, "Notification", "onesignal", "00000000-0000-0000-0000-000000000000",
       "onesignal=", "joined by \"_\""},
      {"a three-piece push id reads on", Replaced(common, "000000000000_000000000000", "000000000000_1_2"),
       LintReport::Outcome::ReadToTheEnd, "", "", std::nullopt, "", ""},
      {"a text that does not parse", Replaced(common, "</GameData>", "</Gamedata>"), LintReport::Outcome::DoesNotParse,
       "", "", std::nullopt, "</Gamedata>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LintReport report = Lint(c.text);
    EXPECT_EQ(report.outcome, c.outcome);
    // The exit status is the outcome's own number, so reordering the enum would change what
    // scripts calling the tool see.
    EXPECT_EQ(report.ExitStatus(), static_cast<int>(c.outcome));
    if (!c.lineOf.empty()) {
      EXPECT_EQ(report.stopAt.line, LineOf(c.text, c.lineOf));
    }
    // The other outcomes carry no stop to compare, and reading one below would fail.
    if (c.outcome != LintReport::Outcome::StoppedEarly) continue;
    ASSERT_TRUE(report.stop);
    EXPECT_EQ(report.stop->element, c.element);
    EXPECT_EQ(report.stop->attribute, c.attribute);
    EXPECT_EQ(report.stop->value, c.value);
    EXPECT_NE(report.stop->expected.find(c.expected), std::string::npos) << report.stop->expected;
    EXPECT_GT(report.stopAt.column, 0);
  }
}

// Values the reading takes but the game will not use as meant: noted, without failing the check.
TEST(ConfigLintTest, LinksAndPicturesTheGameWouldRefuseAreNotedWithTheirLine) {
  const std::string common = ReadSample("allcomman.xml");
  const std::string category = ReadSample("Action.xml");
  struct Case {
    const char* name;
    std::string text;
    std::string attribute;
    std::string noteSays;
    std::string lineOf;
  };
  // Each row makes one change that still reads to the end, so it must give exactly one note.
  // Taking out mgLinkto2 leaves two pictures with one link; the missing link has no line of its
  // own, so that note sits on the picture attribute.
  const Case cases[] = {
      {"a share link without a scheme", Replaced(common, "urlFB=\"https://play.google.com", "urlFB=\"play.google.com"),
       "urlFB", "will not open", "urlFB="},
      {"fewer links than pictures", Replaced(common, "mgLinkto2=\"https://treadfire.example/games/second\"", ""),
       "mgImgLink2", "2 pictures, 1 with a link", "mgImgLink2="},
      {"a picture that is a local file",
       Replaced(common, "mgImgLink1=\"http://127.0.0.1:8080/more-games-1.png\"", "mgImgLink1=\"file:///tmp/a.png\""),
       "mgImgLink1", "never fetched", "mgImgLink1="},
      {"a menu-ad link that is a script",
       Replaced(category, "linkto=\"market://details?id=com.treadfire.example.first\"",
                "linkto=\"javascript:alert(1)\""),
       "linkto", "will not open", "javascript:"},
      {"an exit page that is not a web address",
       Replaced(category, "exitLink=\"https://treadfire.example/exit.html\"", "exitLink=\"ftp://x/exit\""), "exitLink",
       "web view", "ftp://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LintReport report = Lint(c.text);
    EXPECT_EQ(report.outcome, LintReport::Outcome::ReadToTheEnd);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0].attribute, c.attribute);
    EXPECT_NE(report.notes[0].text.find(c.noteSays), std::string::npos) << report.notes[0].text;
    EXPECT_EQ(report.notes[0].at.line, LineOf(c.text, c.lineOf));
  }
  // The untouched samples give no notes, which shows that the notes above come from the changes
  // made.
  EXPECT_TRUE(Lint(common).notes.empty());
  EXPECT_TRUE(Lint(category).notes.empty());
}

TEST(ConfigLintTest, ThePrintedReportNamesEachValueAndTheStop) {
  std::string text = Replaced(ReadSample("allcomman.xml"), "ShareCoins=\"100\"", "ShareCoins=\"lots\"");
  std::ostringstream out;
  DocumentLint::Print(Lint(text), "allcomman.xml", out);
  std::string printed = out.str();
  std::string line = std::to_string(LineOf(text, "ShareCoins=\"lots\""));
  EXPECT_NE(printed.find("Coins/@RateCoins = \"100\""), std::string::npos) << printed;
  EXPECT_NE(printed.find(line + ":"), std::string::npos) << printed;
  EXPECT_NE(printed.find("the reading stops at Coins/@ShareCoins: found \"lots\", expected a whole number"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("AdType"), std::string::npos) << "nothing after the stop is listed";

  // Emptied first, so the earlier report cannot satisfy the next check.
  out.str("");
  DocumentLint::Print(Lint(ReadSample("Action.xml")), "Action.xml", out);
  EXPECT_NE(out.str().find("read to the end"), std::string::npos);
}

TEST(ConfigDiffTest, ShowsWhatPlayersWouldSeeChangeIncludingWhatAStopNoLongerReads) {
  std::string before = ReadSample("allcomman.xml");
  std::ostringstream out;
  // Print returns the tool's exit status: 0 when nothing changes for players, 1 when something
  // does and, at the end of this test, 2 when a document does not parse.
  EXPECT_EQ(DocumentDiff::Print(Lint(before), "a", Lint(before), "b", out), 0);
  EXPECT_NE(out.str().find("no change for players"), std::string::npos);

  std::string after =
      Replaced(Replaced(before, "RateCoins=\"100\"", "RateCoins=\"250\""), "Addelay=\"90\"", "Addelay=\"ninety\"");
  out.str("");
  // RateCoins differs in value. The unreadable Addelay ends the reading of the second document, so
  // later values such as urlFB turn into "not read" although their text is the same in both.
  EXPECT_EQ(DocumentDiff::Print(Lint(before), "a", Lint(after), "b", out), 1);
  std::string printed = out.str();
  EXPECT_NE(printed.find("Coins/@RateCoins: \"100\" -> \"250\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("shareLink/@urlFB: \"https://play.google.com"), std::string::npos) << printed;
  EXPECT_NE(printed.find("-> not read"), std::string::npos) << printed;
  EXPECT_NE(printed.find("read to the end -> stops at Addelay/@Addelay on \"ninety\""), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Coins/@ShareCoins"), std::string::npos) << "unchanged values are not listed";

  // The element is never closed, so this text does not parse and there is nothing to compare.
  EXPECT_EQ(DocumentDiff::Print(Lint(before), "a", Lint("<GameData>"), "b", out), 2);
}

TEST(ConfigServeTest, ServesTheSamplesAtTheGamesDocumentPathsAndLogsEachRequest) {
  // Filled by the server's log callback while requests are served on another thread, hence the
  // mutex. Both are declared before the server so that they outlive it.
  std::vector<std::string> lines;
  std::mutex mutex;
  ConfigServer server(kSamples, [&](const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  // Port 0 lets the system choose a free port, and Bind returns the one it got. A fixed number
  // could already be taken on the machine running the tests.
  std::optional<int> port = server.Bind(0);
  ASSERT_TRUE(port);
  // Listen blocks until the server is stopped, so it needs its own thread. The loop after it holds
  // back the first request until the server is running.
  std::thread serving([&] { server.Listen(); });
  while (!server.running()) std::this_thread::yield();

  httplib::Client client("127.0.0.1", *port);
  struct Case {
    const char* path;
    int status;
    const char* type;
  };
  // The documents are asked for at the paths the game uses, although the files lie side by side in
  // the sample folder. The last two rows try to climb out of it, once plainly and once with the
  // dots percent-encoded, and must end as 404. A null type means that the content type is not
  // checked.
  const Case cases[] = {
      {"/ads2018/allcomman.xml", 200, "text/xml"}, {"/quellarid/categoryxmls/Action.xml", 200, "text/xml"},
      {"/menu-ad.png", 200, "image/png"},          {"/quellarid/categoryxmls/Racing.xml", 404, nullptr},
      {"/../../CMakeLists.txt", 404, nullptr},     {"/%2e%2e/%2e%2e/CMakeLists.txt", 404, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    httplib::Result result = client.Get(c.path);
    // An empty result means that no reply came at all, which is a different failure from a 404.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    if (c.type != nullptr) {
      EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
    }
  }
  // On a port of its own, the sample's pictures are named where this server answers.
  std::string served = client.Get("/ads2018/allcomman.xml")->body;
  // The body is the sample after its picture addresses were moved to the bound port, not the file
  // as it lies on disk.
  EXPECT_EQ(served, ConfigServer::PointedAt(ReadSample("allcomman.xml"), *port));
  EXPECT_NE(served.find("http://127.0.0.1:" + std::to_string(*port) + "/more-games-2.png"), std::string::npos);
  // Stop has to come before join, since the thread sits in Listen until then. After the join no
  // more log lines can be added.
  server.Stop();
  serving.join();
  std::lock_guard lock(mutex);
  // Six rows plus the one extra request for the body make seven lines, one per request, with the
  // refused ones logged too.
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  // Searching backwards from position 0 tests how the line begins and leaves the rest of it open.
  EXPECT_EQ(lines[0].rfind("GET /ads2018/allcomman.xml 200 allcomman.xml", 0), 0u) << lines[0];
  EXPECT_EQ(lines[3], "GET /quellarid/categoryxmls/Racing.xml 404 not found");
}

TEST(ConfigServeTest, DocumentsServedOnAnotherPortNameTheirPicturesThere) {
  struct Case {
    const char* document;
    int port;
    const char* served;
  };
  // The first row moves both addresses from 8080 to 9123, so replacing just the first match is not
  // enough. In the last row 80801 starts with the digits 8080, so the port has to be compared to
  // its end, not as a prefix.
  const Case cases[] = {
      {"<a mimg=\"http://127.0.0.1:8080/menu-ad.png\" x=\"http://127.0.0.1:8080/b.png\"/>", 9123,
       "<a mimg=\"http://127.0.0.1:9123/menu-ad.png\" x=\"http://127.0.0.1:9123/b.png\"/>"},
      {"<a mimg=\"http://127.0.0.1:8080/menu-ad.png\"/>", 8080, "<a mimg=\"http://127.0.0.1:8080/menu-ad.png\"/>"},
      // Other hosts and ports are the operator's own addresses and stay as written.
      {"<a m=\"https://cdn.example/p.png\" n=\"http://127.0.0.1:80801/p.png\"/>", 9123,
       "<a m=\"https://cdn.example/p.png\" n=\"http://127.0.0.1:80801/p.png\"/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConfigServer::PointedAt(c.document, c.port), c.served) << c.document;
}

TEST(ConfigServeTest, ARequestPathNeverReachesOutsideTheFolder) {
  ConfigServer server(kSamples, [](const std::string&) {});
  // FileFor returns a normalised path, so the expected one goes through weakly_canonical too.
  EXPECT_EQ(server.FileFor("/menu-ad.png"), fs::weakly_canonical(kSamples / "menu-ad.png"));
  // Besides paths that climb out of the folder, this covers an empty path, one without a leading
  // slash, and "/", which names the folder itself and not a file in it.
  for (const char* path : {"/../CMakeLists.txt", "/../../README.md", "/..", "", "relative.xml", "/"}) {
    EXPECT_FALSE(server.FileFor(path)) << path;
  }
}

}  // namespace
}  // namespace tf
