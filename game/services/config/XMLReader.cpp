#include "game/services/config/XMLReader.h"

#include <string_view>

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/DocumentReading.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/notifications/NotificationController.h"
#include "game/startup/WelcomeGiftPage.h"
#include "game/state/SavedKeys.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace tf {
namespace {

constexpr const char* kCommonRoot = "GameData";
constexpr const char* kCategoryRoot = "games";
constexpr const char* kCategoryFallback = "common";
constexpr int kMoreGamesPictureSlots = 10;

// Writes a push-service pair ("appid_projectid") into the controller; further pieces are ignored.
// False when the text has no second piece (the app id is written all the same).
bool WritePushIds(const std::string& pair) {
  std::vector<std::string> pieces = DocumentReading::SplitPieces(pair);
  NotificationController* push = NotificationController::instance;
  if (push == nullptr) {
    Log::Warning("------- no notification controller to take the push-service ids");
    return pieces.size() >= 2;
  }
  push->OneSignalAppID = pieces[0];
  if (pieces.size() < 2) return false;
  push->GoogleProjectID = pieces[1];
  return true;
}

}  // namespace

XMLReader* XMLReader::instance = ClassWide(instance);

size_t XMLReader::RepairUtf8(std::string& text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  size_t replaced = 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    }
    // The longest start of a valid sequence is replaced as one, as Unicode recommends.
    size_t valid = length == 0 ? 0 : 1;
    while (valid > 0 && valid < length && i + valid < text.size()) {
      const unsigned char next = byte(i + valid);
      const bool ok = valid == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
      if (!ok) break;
      ++valid;
    }
    if (length > 0 && valid == length) {
      out.append(text, i, length);
      i += length;
    } else {
      out += kReplacement;
      ++replaced;
      i += valid > 0 ? valid : 1;
    }
  }
  if (replaced > 0) text = std::move(out);
  return replaced;
}

void XMLReader::Awake() { instance = this; }

void XMLReader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void XMLReader::Start() {
  // Two independent routines: the documents come from different hosts and either may come first.
  StartCoroutine(LoadAllCommonXML());
  StartCoroutine(LoadMenuAdXML());
}

// ----- fetching a document ------------------------------------------------------------------

// Both documents come the same way; they differ only in their address, their root element, their
// reader and whether a document that does not parse still starts the push service. The address is
// read from the services object when the routine runs, not when it is made.
Routine XMLReader::FetchDocument(std::string AdManager::*url, const char* rootName, XmlNode& root,
                                 void (XMLReader::*read)(), bool startPushWhenUnparsed) {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) co_return;
  if (!ads->isWifi_OR_Data_Availble()) {
    Log::Warning("No Internet Connection to get XML data");
    co_return;
  }
  std::shared_ptr<HttpDownload> download = Http::Get(ads->*url);
  co_await Http::Completion(download);
  if (!download->succeeded()) {
    Log::Error("---------- error DoSomething");
    co_return;
  }
  std::string text = download->text();
  if (size_t repaired = RepairUtf8(text); repaired > 0) {
    Log::Warning("---------- " + download->url + ": " + std::to_string(repaired) +
                 " byte sequences that are not UTF-8 were replaced");
  }
  XmlDocument document;
  if (!document.LoadXml(text)) {
    Log::Error("----------------Error loading :\n" + document.error());
    if (startPushWhenUnparsed) StartPushService();
    co_return;
  }
  root = document.SelectSingleNode(rootName);
  (this->*read)();
}

// ----- the common document ------------------------------------------------------------------

Routine XMLReader::LoadAllCommonXML() {
  return FetchDocument(&AdManager::AllCommonUrl, kCommonRoot, MainNode, &XMLReader::ReadAllCommonXmlData, false);
}

void XMLReader::ReadAllCommonXmlData() {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) return;
  DocumentReading doc(MainNode, "common document", observer);
  if (!doc.ReadIntList("PopUpLvls", "RateInLvls", ads->RatingPopInLevels)) return;
  if (!doc.ReadIntList("PopUpLvls", "ShareInLvls", ads->SharingPopInLevels)) return;
  // A bonus of 0 or less is a well-formed value that pays nothing (the pop-ups test it).
  if (!doc.ReadInt("Coins", "RateCoins", ads->RateCoins)) return;
  if (!doc.ReadInt("Coins", "ShareCoins", ads->ShareCoins)) return;
  if (!doc.ReadIntList("AdType", "RotationType", ads->RotationAdsList)) return;
  if (!doc.ReadIntList("AdType", "RotationRewardType", ads->RotationVideoAdsList)) return;
  // New rotation lists: the turns start again at their first network.
  ads->SetInitialAdIndex();
  if (!doc.ReadText("Desc", "RateDesc", ads->RateDesc)) return;
  if (!doc.ReadText("Desc", "ShareDesc", ads->ShareDesc)) return;
  if (!doc.ReadDecimal("Addelay", "lcaddelay", ads->LcAdDelay)) return;
  if (!doc.ReadDecimal("Addelay", "lfaddelay", ads->LfAdDelay)) return;
  if (!doc.ReadDecimal("Addelay", "prelfdelay", ads->PreLfAdDelay)) return;
  if (!doc.ReadDecimal("Addelay", "upldelay", ads->LsAdDelay)) return;
  if (!doc.ReadInt("Addelay", "Addelay", ads->AdDelay)) return;
  // Counting the last interstitial as one (new) delay ago lets the next one through at once.
  ads->LastAdShownTime = -static_cast<float>(ads->AdDelay);
  if (!doc.ReadText("shareLink", "urlFB", ads->ShareUrl)) return;

  std::optional<std::string> pages = doc.Text("AdIn", "pages");
  if (!pages) return;
  std::vector<std::string> slots = DocumentReading::SplitPieces(*pages);
  std::string written;  // the slots written so far, as the document has them
  for (size_t slot = 0; slot < slots.size(); slot++) {
    if (slot == ads->AdInPages.size()) {
      doc.Report("AdIn", "pages", written);
      doc.Stop({"AdIn", "pages", *pages, "at most 6 whole numbers joined by \"_\"; slots 0 to 5 are written"},
               "AdIn/@pages has more than " + std::to_string(ads->AdInPages.size()) + " items");
      return;
    }
    std::optional<int32_t> value = DocumentReading::ParseInt(slots[slot]);
    if (!value) {
      if (!written.empty()) doc.Report("AdIn", "pages", written);
      doc.Stop({"AdIn", "pages", *pages, "whole numbers joined by \"_\"; \"" + slots[slot] + "\" is not one"},
               "AdIn/@pages holds \"" + slots[slot] + "\", not a whole number");
      return;
    }
    ads->AdInPages[slot] = *value;
    written += (slot == 0 ? "" : "_") + slots[slot];
  }
  doc.Report("AdIn", "pages", *pages);

  if (MainNode.Child("Notification")) {
    std::optional<std::string> pair = doc.Text("Notification", "onesignal");
    if (!pair) return;
    if (!WritePushIds(*pair)) {
      doc.Report("Notification", "onesignal", DocumentReading::SplitPieces(*pair)[0]);
      doc.Stop(
          {"Notification", "onesignal", *pair, "an app id and a project id joined by \"_\"; the app id is written"},
          "Notification/@onesignal has no \"_\" between the app id and the project id");
      return;
    }
    doc.Report("Notification", "onesignal", *pair);
  }

  XmlNode moreGames = MainNode.Child("moregames");
  if (moreGames) ReadMoreGames(moreGames, doc);
}

void XMLReader::ReadMoreGames(const XmlNode& moreGames, DocumentReading& doc) {
  AdManager* ads = AdManager::instance;
  MoreGamesNode = moreGames;
  // Absent attributes are skipped, so the lists have no gaps; the k-th picture opens the k-th link.
  std::vector<std::string> pictures;
  for (int i = 1; i <= kMoreGamesPictureSlots; i++) {
    std::string attribute = "mgImgLink" + std::to_string(i);
    if (auto link = moreGames.Attribute(attribute)) {
      pictures.push_back(*link);
      doc.Report("moregames", attribute, *link);
    }
  }
  std::vector<std::string> links;
  for (size_t i = 1; i <= pictures.size(); i++) {
    std::string attribute = "mgLinkto" + std::to_string(i);
    if (auto link = moreGames.Attribute(attribute)) {
      links.push_back(*link);
      doc.Report("moregames", attribute, *link);
    }
  }
  if (links.size() < pictures.size()) {
    Log::Warning("------- more games: " + std::to_string(pictures.size()) + " pictures but " +
                 std::to_string(links.size()) + " links; the pictures after the last link are not fetched");
  }
  ads->MgImgLinkList = pictures;
  ads->MgLinkToList = links;
  ads->MgImgList.assign(pictures.size(), nullptr);
  if (!pictures.empty()) StartCoroutine(DownloadImg(pictures[0], 0));
}

// ----- the more-games pictures ------------------------------------------------------------------

int XMLReader::IsFoundMGLink(int Index) const {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr || Index < 0 || static_cast<size_t>(Index) >= ads->MgImgLinkList.size()) return -1;
  const std::string& address = ads->MgImgLinkList[static_cast<size_t>(Index)];
  for (size_t j = 0; j < ads->MgImgLinkList.size() && j < ads->MgImgList.size(); j++) {
    if (j == static_cast<size_t>(Index)) continue;
    if (ads->MgImgLinkList[j] == address && ads->MgImgList[j] != nullptr) return static_cast<int>(j);
  }
  return -1;
}

Routine XMLReader::DownloadImg(std::string url, int Index) {
  int found = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  std::shared_ptr<Picture> picture;
  if (found != -1) {
    picture = AdManager::instance->MgImgList[static_cast<size_t>(found)];
  } else {
    std::shared_ptr<HttpDownload> download = Http::Get(url);
    co_await Http::Completion(download);
    // A failed or undecodable picture leaves its entry empty (the reason is in the log); the rest
    // of the chain goes on, and a later entry with the same address tries it again.
    if (download->succeeded()) {
      // Decoded on the picture worker, never in a frame; refused from its header when too large.
      std::shared_ptr<PictureDecode> decode = Pictures::DecodeLater(std::move(download->data), download->url);
      co_await Pictures::Decoded(decode);
      picture = decode->picture;
    }
  }
  AdManager* ads = AdManager::instance;
  if (ads == nullptr || static_cast<size_t>(Index) >= ads->MgImgList.size()) co_return;
  ads->MgImgList[static_cast<size_t>(Index)] = picture;
  if (static_cast<size_t>(NextMGIndex) < ads->MgLinkToList.size() &&
      static_cast<size_t>(NextMGIndex) < ads->MgImgLinkList.size()) {
    StartCoroutine(DownloadImg(ads->MgImgLinkList[static_cast<size_t>(NextMGIndex)], NextMGIndex));
  }
  if (static_cast<size_t>(Index) + 1 == ads->MgImgList.size()) {
    Log::Info("------- more-games pictures ready: " + std::to_string(ads->MgImgList.size()));
    LCMoreGames* panel = LCMoreGames::instance;
    if (panel != nullptr && !panel->IsCreatedMGList) panel->CreateMGList(static_cast<int32_t>(ads->MgImgList.size()));
  }
}

// ----- the category document ------------------------------------------------------------------

Routine XMLReader::LoadMenuAdXML() {
  // The push service still starts when the document does not parse, with the ids it holds (from the
  // common document or none).
  return FetchDocument(&AdManager::MenuAdUrl, kCategoryRoot, MainMenuAdNode, &XMLReader::ReadMenuAdXmlData, true);
}

void XMLReader::ReadMenuAdXmlData() {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) return;
  DocumentReading doc(MainMenuAdNode, "category document", observer);
  if (!MainMenuAdNode) {
    doc.Stop({"", "", std::nullopt, "a games root element"}, "no games element");
    return;
  }
  // The package identifier is looked up as a child name, never spliced into a path or query.
  const std::string appId = ThisAppIdentifier();
  XmlNode app = MainMenuAdNode.Child(appId);
  if (app) {
    Log::Info("---------- found");
    // Push ids are this app's own: the shared element never carries them.
    if (auto pair = app.Attribute("onesignal")) {
      bool whole = WritePushIds(*pair);
      doc.Report(appId, "onesignal", whole ? *pair : DocumentReading::SplitPieces(*pair)[0]);
      if (!whole)
        Log::Error("---------- category document: onesignal has no \"_\" between the app id and the project id");
    }
  } else {
    Log::Info("not found");
  }
  const std::string element = app ? appId : kCategoryFallback;
  if (!doc.ReadText(element, "mimg", ads->MenuAdImgLink)) return;
  if (!doc.ReadText(element, "linkto", ads->MenuAdLinkTo)) return;
  if (!doc.ReadText(element, "MgLink", ads->MgLink)) return;
  if (!doc.ReadText(element, "exitLink", ads->ExitLink)) return;
  Log::Info("------- web pages to preload: more games " + ads->MgLink + ", exit " + ads->ExitLink);
  if (WebViewController::instance != nullptr) WebViewController::instance->LoadDummyUrls();
  if (!ads->MenuAdImgLink.empty()) StartCoroutine(LoadMenuAd());
  StartPushService();
}

std::string XMLReader::ThisAppIdentifier() const {
  return AppIdentifier.empty() ? Device::identifier() : AppIdentifier;
}

void XMLReader::StartPushService() {
  if (NotificationController::instance == nullptr) {
    Log::Warning("------- no notification controller; the push service is not started");
    return;
  }
  NotificationController::instance->initOneSignalLocally();
}

// ----- the menu-ad picture ------------------------------------------------------------------

Routine XMLReader::LoadMenuAd() {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) co_return;
  std::shared_ptr<HttpDownload> download = Http::Get(ads->MenuAdImgLink);
  co_await Http::Completion(download);
  if (!download->succeeded()) {
    Log::Warning("menuAd not loaded=" + download->error);
    co_return;
  }
  std::shared_ptr<PictureDecode> decode = Pictures::DecodeLater(std::move(download->data), download->url);
  co_await Pictures::Decoded(decode);
  std::shared_ptr<Picture> picture = decode->picture;
  if (picture == nullptr) {
    Log::Warning("menuAd not loaded=not a picture");
    co_return;
  }
  MenuAdPictureArrived(std::move(picture));
}

void XMLReader::MenuAdPictureArrived(std::shared_ptr<Picture> picture) {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr || !picture) return;
  ads->menuAdImg = std::move(picture);
  if (MenuAdPage::instance != nullptr) MenuAdPage::instance->SetMenuAdTexture();
  bool giftOnScreen = WelcomeGiftPage::instance != nullptr && WelcomeGiftPage::instance->gameObject().activeSelf();
  if (!giftOnScreen && PlayerPrefs::GetString(keys::kWelcomeGift) == "true") ads->OpenMenuScene(0, true);
}

}  // namespace tf
