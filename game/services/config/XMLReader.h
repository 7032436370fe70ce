#pragma once
// The configuration reader. At start-up it downloads the common document (ad rotation and pacing,
// pop-up levels and coins, texts, share link, push ids, more-games pictures) and the category
// document (menu ad, web pages, push ids for this app) once each, reads them element by element into
// AdManager and NotificationController, and fetches the pictures they name. Until a document
// arrives, and for the whole run when it never does, those objects keep their initial values.

#include <cstdint>
#include <memory>
#include <string>

#include "game/services/config/ReadingObserver.h"
#include "platform/engine.h"
#include "platform/xml.h"

namespace tf {

class AdManager;
class DocumentReading;
struct Picture;

class XMLReader : public Component {
 public:
  XmlNode MainNode;         // root element GameData of the common document
  XmlNode MainMenuAdNode;   // root element games of the category document
  XmlNode MoreGamesNode;    // the moregames element of the common document
  int32_t NextMGIndex = 0;  // position of the next picture of the more-games fetch chain

  // For the operator's tools: hears every value the readings set and where they stop (none in
  // the game), and the package identifier whose element the category reading takes (empty: this
  // app's own).
  ReadingObserver* observer = nullptr;
  std::string AppIdentifier;

  static XMLReader* instance;

  // A downloaded document as valid UTF-8: each byte sequence that is not UTF-8 (a stray byte, a
  // cut-off or overlong sequence, a surrogate, a code point past U+10FFFF) becomes U+FFFD, so that
  // no text the pages show or the log writes carries it. Returns how many were replaced.
  static size_t RepairUtf8(std::string& text);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Fetch, parse and read one document each.
  Routine LoadAllCommonXML();
  Routine LoadMenuAdXML();
  // Read the stored root element into the services; the first missing or bad value ends the
  // reading with an error line, keeping what was written before it.
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();

  // One step of the more-games picture chain: stores picture Index, then starts the next one.
  Routine DownloadImg(std::string url, int Index);
  // Another position with the same picture address whose picture is already there, or -1.
  int IsFoundMGLink(int Index) const;
  // Fetches the menu-ad picture.
  Routine LoadMenuAd();

  // Keeps the picture for the run and, once the welcome gift is out of the way, opens the menu now.
  void MenuAdPictureArrived(std::shared_ptr<Picture> picture);

 private:
  // Checks the connection, downloads the document at the services object's `url`, parses it, keeps
  // its `rootName` element in `root` and hands it to `read`; each failure ends it with its log line.
  Routine FetchDocument(std::string AdManager::*url, const char* rootName, XmlNode& root, void (XMLReader::*read)(),
                        bool startPushWhenUnparsed);
  void ReadMoreGames(const XmlNode& moreGames, DocumentReading& doc);
  std::string ThisAppIdentifier() const;
  void StartPushService();
};

}  // namespace tf
