/*
 * Runs the game's XMLReader over a document inside a small offline scene and records what it
 * reports. Read parses the text, decides between a common and a category document, and attaches a
 * Collector that turns each callback into a LintValue or the stop. AddNotes then goes through the
 * collected values and adds remarks about links and pictures. Print writes the finished report as
 * text. Scene, collector and positions live for one reading, and the report is what remains.
 */
#include "app/config/DocumentLint.h"

#include <map>
#include <ostream>
#include <utility>

#include "backends/xml_pugixml/PugiXmlParser.h"
#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/XMLReader.h"
#include "game/services/crosspromo/PromoLinks.h"
#include "game/services/notifications/NotificationController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/xml.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

constexpr const char* kCommonRoot = "GameData";
constexpr const char* kCategoryRoot = "games";

// Collects what the reader reports, with where each value is written.
class Collector final : public ReadingObserver {
 public:
  // Both references have to outlive the reading. The report's kind must also be set before the
  // first callback, because ValueSet looks up the description by it.
  Collector(LintReport& report, const SourcePositions& positions) : report_(report), positions_(positions) {}

  void ValueSet(const std::string& element, const std::string& attribute, const std::string& value) override {
    report_.values.push_back({element, attribute, value, DocumentLint::Controls(report_.kind, element, attribute),
                              positions_.Of(element, attribute)});
  }
  // A report without a stop means the reader got to the end; Read derives the outcome from that.
  void Stopped(const ReadingStop& stop) override {
    report_.stop = stop;
    report_.stopAt = positions_.Of(stop.element, stop.attribute);
  }

 private:
  LintReport& report_;
  const SourcePositions& positions_;
};

// The services objects of a start-up scene, as far as the reader needs them; nothing runs but
// the reading itself (no frame is stepped, so nothing is downloaded).
class ReaderScene {
 public:
  // Process and class state is shared by the whole program, so it is reset for each scene.
  // Otherwise a second document, as in a diff or a lint of several files, would start from what
  // the first one set.
  ReaderScene() {
    ResetProcessState();
    ResetGameClassState();
    engine_.SetPrefs(MakeMemoryPrefsStore());
    engine_.SetService<XmlParser>(MakePugiXmlParser());
    // The reader would fetch the pictures it names; a check has no business downloading them.
    Device::SetNetworkReachable(false);
    engine_.BeginConstruction();
    engine_.CreateObject("AdManager").AddComponent<AdManager>();
    engine_.CreateObject("NotificationController").AddComponent<NotificationController>();
    reader_ = &engine_.CreateObject("XMLReader").AddComponent<XMLReader>();
    engine_.EndConstruction();
  }

  XMLReader& reader() { return *reader_; }

 private:
  Engine engine_;
  XMLReader* reader_ = nullptr;
};

// Keyed by element and attribute together. The map is a local static, so it is built on the first
// call and then shared.
const std::map<std::pair<std::string, std::string>, std::string>& CommonControls() {
  static const std::map<std::pair<std::string, std::string>, std::string> controls = {
      {{"PopUpLvls", "RateInLvls"}, "levels after whose completion the rating pop-up is offered"},
      {{"PopUpLvls", "ShareInLvls"}, "levels after whose completion the sharing pop-up is offered"},
      {{"Coins", "RateCoins"}, "coins paid for rating the game (0 or less pays nothing)"},
      {{"Coins", "ShareCoins"}, "coins paid for sharing the game (0 or less pays nothing)"},
      {{"AdType", "RotationType"}, "interstitial rotation: 1 IronSource, 2 AdMob, 3 Vela, 0 an empty slot"},
      {{"AdType", "RotationRewardType"}, "rewarded-video rotation: 1 IronSource, 2 AdMob, 3 Vela, 0 an empty slot"},
      {{"Desc", "RateDesc"}, "body text of the rating pop-up"},
      {{"Desc", "ShareDesc"}, "body text of the sharing pop-up"},
      {{"Addelay", "lcaddelay"}, "seconds before the level-complete interstitial"},
      {{"Addelay", "lfaddelay"}, "seconds before the level-failed interstitial"},
      {{"Addelay", "prelfdelay"}, "seconds before the pre-level-fail interstitial"},
      {{"Addelay", "upldelay"}, "seconds before the level-selection and garage interstitials"},
      {{"Addelay", "Addelay"}, "least seconds between two interstitials; the next one may show at once"},
      {{"shareLink", "urlFB"}, "the link that sharing posts"},
      {{"AdIn", "pages"},
       "pages with ads, slot i on when it holds i+1: menu ad, level selection, garage, level complete, "
       "pre-level-fail, level failed"},
      {{"Notification", "onesignal"}, "push-service app id and sender project id (\"appid_projectid\")"},
  };
  return controls;
}

// Keyed by attribute alone, because the element's name varies: it is a package identifier or
// "common".
const std::map<std::string, std::string>& CategoryControls() {
  static const std::map<std::string, std::string> controls = {
      {"onesignal", "push-service app id and sender project id for this app"},
      {"mimg", "address of the menu-ad picture (empty: no menu ad)"},
      {"linkto", "link opened when the menu-ad picture is tapped"},
      {"MgLink", "address of the more-games web page"},
      {"exitLink", "address of the exit web page shown on Back (empty: the game's own exit pop-up)"},
  };
  return controls;
}

std::string At(const SourcePosition& at) { return std::to_string(at.line) + ":" + std::to_string(at.column); }

}  // namespace

// An empty element means the root, and the attribute is then left out of the text. Otherwise
// "Coins" with "RateCoins" gives "Coins/@RateCoins", and an empty attribute gives the element
// alone.
std::string DocumentLint::Place(const std::string& element, const std::string& attribute) {
  if (element.empty()) return "the root element";
  return attribute.empty() ? element : element + "/@" + attribute;
}

// An attribute without a description gives an empty string, which the printing code takes as a
// sign to leave out the parentheses.
std::string DocumentLint::Controls(const std::string& kind, const std::string& element, const std::string& attribute) {
  if (kind == "category") {
    auto found = CategoryControls().find(attribute);
    return found == CategoryControls().end() ? "" : found->second;
  }
  if (element == "moregames") {
    // The prefix "mgImgLink" is 9 characters long and "mgLinkto" is 8, so substr leaves the
    // number: "mgImgLink3" becomes "more-games picture 3". Changing a prefix means changing its
    // length here too.
    if (attribute.rfind("mgImgLink", 0) == 0) return "more-games picture " + attribute.substr(9);
    if (attribute.rfind("mgLinkto", 0) == 0)
      return "link opened by more-games picture " + attribute.substr(8) + " (in the order collected)";
  }
  auto found = CommonControls().find({element, attribute});
  return found == CommonControls().end() ? "" : found->second;
}

// Works on values already collected, so anything after the stop gets no note.
void DocumentLint::AddNotes(LintReport& report) {
  size_t pictures = 0;
  size_t links = 0;
  const LintValue* lastPicture = nullptr;
  for (const LintValue& value : report.values) {
    const std::string& name = value.attribute;
    auto note = [&](const std::string& text) { report.notes.push_back({value.element, name, text, value.at}); };
    // Three groups of addresses follow different rules. Pictures and pages may be empty without a
    // note, since an empty one has a meaning of its own, as with "mimg" for no menu ad. Links to
    // open are tested even when empty. An attribute falls into one group at most, so a value gets
    // at most one note here.
    bool picture = name == "mimg" || name.rfind("mgImgLink", 0) == 0;
    bool opened = name == "linkto" || name == "urlFB" || name.rfind("mgLinkto", 0) == 0;
    bool page = name == "MgLink" || name == "exitLink";
    if (name.rfind("mgImgLink", 0) == 0) {
      pictures++;
      // The pointer stays valid because the loop adds to the notes, not to the values it points
      // into.
      lastPicture = &value;
    }
    if (name.rfind("mgLinkto", 0) == 0) links++;
    if (picture && !value.value.empty() && !PromoLinks::IsWebLink(value.value)) {
      note("not an http or https address: the picture is never fetched");
    } else if (opened && !PromoLinks::IsOpenableLink(value.value)) {
      note("the game will not open this link (no scheme, spaces, or a file, script or data link)");
    } else if (page && !value.value.empty() && !PromoLinks::IsWebLink(value.value)) {
      note("not a web address: the web view will not show this page");
    }
  }
  // The count is compared over the whole document: three mgImgLink values with two mgLinkto values
  // give "3 pictures, 2 with a link", placed at the last picture. Reading that stops between the
  // pictures and their links brings the note as well.
  if (links < pictures && lastPicture != nullptr) {
    report.notes.push_back({"moregames", lastPicture->attribute,
                            std::to_string(pictures) + " pictures, " + std::to_string(links) +
                                " with a link: the pictures after the last link are never fetched and the panel "
                                "stays empty",
                            lastPicture->at});
  }
}

// Text that does not parse returns early with no values. Otherwise the kind is chosen, the reader
// runs with the collector attached, and notes and outcome are filled in from what it gathered.
LintReport DocumentLint::Read(const std::string& text, const Options& options) {
  LintReport report;
  SourcePositions positions(text);
  // The scene is built before the document is loaded, so the XML parser service and the offline
  // flag are in place by then.
  ReaderScene scene;
  XmlDocument document;
  if (!document.LoadXml(text)) {
    report.outcome = LintReport::Outcome::DoesNotParse;
    report.parseError = document.error();
    if (auto offset = SourcePositions::OffsetInParserMessage(report.parseError)) {
      report.stopAt = positions.AtOffset(*offset);
    }
    return report;
  }
  // A given category makes this a category reading whatever the root is. Without one, a "games"
  // root decides, and any other root is read as a common document.
  bool category = options.category.has_value() || document.SelectSingleNode(kCategoryRoot);
  report.kind = category ? "category" : "common";
  Collector collector(report, positions);
  XMLReader& reader = scene.reader();
  reader.observer = &collector;
  if (category) {
    reader.AppIdentifier = options.category.value_or("");
    // An empty identifier falls back to the device's own. If the root has no child of that name,
    // "common" is reported as the picked element; the name is recorded even when that child is
    // absent too.
    std::string appId = reader.AppIdentifier.empty() ? Device::identifier() : reader.AppIdentifier;
    reader.MainMenuAdNode = document.SelectSingleNode(kCategoryRoot);
    report.pickedElement = reader.MainMenuAdNode.Child(appId) ? appId : "common";
    reader.ReadMenuAdXmlData();
  } else {
    reader.MainNode = document.SelectSingleNode(kCommonRoot);
    reader.ReadAllCommonXmlData();
  }
  // The collector is destroyed before the scene that owns the reader, so the pointer is cleared
  // while both still exist.
  reader.observer = nullptr;
  AddNotes(report);
  report.outcome = report.stop ? LintReport::Outcome::StoppedEarly : LintReport::Outcome::ReadToTheEnd;
  return report;
}

// The values come first in the order read, then the notes, then the end of the reading. A document
// that does not parse has none of these and gets just the error, with its position if known.
void DocumentLint::Print(const LintReport& report, const std::string& name, std::ostream& out) {
  if (report.outcome == LintReport::Outcome::DoesNotParse) {
    out << name << ": does not parse";
    if (report.stopAt.line > 0) out << " at " << At(report.stopAt);
    out << ": " << report.parseError << "\n  players keep every initial value of this document\n";
    return;
  }
  out << name << ": " << report.kind << " document";
  if (!report.pickedElement.empty()) out << ", element " << report.pickedElement << " as the game picks it";
  out << "\n";
  for (const LintValue& value : report.values) {
    out << "  " << At(value.at) << "  " << Place(value.element, value.attribute) << " = \"" << value.value << "\"";
    if (!value.controls.empty()) out << "  (" << value.controls << ")";
    out << "\n";
  }
  for (const LintNote& note : report.notes) {
    out << "  " << At(note.at) << "  note: " << Place(note.element, note.attribute) << ": " << note.text << "\n";
  }
  if (!report.stop) {
    out << "  read to the end\n";
    return;
  }
  const ReadingStop& stop = *report.stop;
  out << "  " << At(report.stopAt) << "  the reading stops at " << Place(stop.element, stop.attribute) << ": ";
  // No value means that the element or attribute was absent. An empty value was present and is
  // shown as found "".
  if (stop.value) {
    out << "found \"" << *stop.value << "\"";
  } else {
    out << "it is missing";
  }
  out << ", expected " << stop.expected
      << "\n  nothing after it is read: players keep the initial values of the rest\n";
}

}  // namespace tf
