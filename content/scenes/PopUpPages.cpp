/*
 * Builds the pop-up pages and two service objects entirely in code. A page starts as a canvas with
 * a panel of labels on it. Its controlling component is added before the buttons, because their
 * callbacks capture that component by reference, and the finished widgets are then stored in its
 * fields. BuildPopUpServices makes objects that outlive scene changes, while BuildMenuPopUps makes
 * one that goes with the menu scene. The leaderboard service also gets its ids from a settings
 * file as it is created.
 */
#include "content/scenes/PopUpPages.h"

#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/SceneWidgets.h"
#include "content/tuning/SettingLines.h"
#include "game/frontend/ExitPopUp.h"
#include "game/frontend/PopUpTweens.h"
#include "game/frontend/RatePage.h"
#include "game/frontend/SharePage.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/leaderboards/PlayServicesController.h"
#include "game/startup/PersistentObject.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace tf {
namespace {

constexpr Color kPanelColor{0.10f, 0.16f, 0.26f, 1};
constexpr Color kDimColor{0, 0, 0, 0.6f};
constexpr Color kYesColor{0.16f, 0.62f, 0.25f, 1};
constexpr Color kNoColor{0.55f, 0.18f, 0.18f, 1};
constexpr int kStars = 5;
// Entries of the level-complete more-games panel: as many as there can be pictures.
constexpr int kMoreGamesEntries = 10;
constexpr const char* kPromoTuningPath = "services/promo";

// Reads a comma-separated list: "3,7,12" gives {3, 7, 12}. The numbers gather in a local vector
// and reach `out` only when every piece has parsed, so "3,x" returns false and leaves the earlier
// list whole. An empty value has no pieces, so it succeeds and clears the list; a comma at the
// very end adds nothing.
bool ParseLevels(const std::string& value, std::vector<int32_t>& out) {
  std::vector<int32_t> levels;
  std::stringstream pieces(value);
  for (std::string piece; std::getline(pieces, piece, ',');) {
    piece = TrimSetting(piece);
    int32_t level = 0;
    if (!ParseWholeNumber(piece, level)) return false;
    levels.push_back(level);
  }
  out = levels;
  return true;
}

// The leaderboard tuning from content/data/services/promo.txt; a missing file or a bad line keeps
// the default (no ids: the service then has nothing to report to). Ids never go to the log.
void ApplyPromoTuning(PlayServicesController& controller) {
  auto text = LoadSettings(kPromoTuningPath, "leaderboard");
  if (!text) return;
  // Counts the ids taken so far, so repeated AchievementId lines fill the array in file order.
  size_t achievement = 0;
  ForEachSetting(*text, kPromoTuningPath, [&](const SettingLine& line) {
    bool ok = true;
    if (line.name == "LeaderboardId") {
      controller.LeaderboardId = line.value;
    } else if (line.name == "AchievementId" && achievement < PlayServicesController::kConfiguredAchievements) {
      // Once the array is full, the condition above fails and a further AchievementId line drops
      // to the last branch, where it is reported as ignored instead of writing past the end.
      controller.ConfiguredAchievementIds[achievement++] = line.value;
    } else if (line.name == "UnlockAchievementsInLvls") {
      ok = ParseLevels(line.value, controller.UnlockAchievementsInLvls);
    } else {
      ok = false;
    }
    if (!ok) WarnSetting(kPromoTuningPath, line, "line ignored");
  });
}

// The shared base of the long-lived pages. PersistentObject keeps the canvas through scene
// changes, and the dimming image is created here, ahead of whatever the caller puts on the page.
Object& BuildPage(const std::string& name, int sortingOrder) {
  Object& page = CreateCanvas(name, sortingOrder);
  page.AddComponent<PersistentObject>();
  CreateFullScreenImage("Dim", &page.transform(), kDimColor);
  return page;
}

// `addComponent` receives the object after it has been made persistent and can set up the
// component in the same step, as the leaderboard service does with its tuning.
void BuildService(Engine& engine, const std::string& name, auto addComponent) {
  Object& object = engine.CreateObject(name);
  object.AddComponent<PersistentObject>();
  addComponent(object);
}

// Needs a RatePage that already exists, since each star's callback keeps a reference to it.
// StarClick gets numbers from 1 to 5, while FillStars is indexed from 0, so star 1 is
// FillStars[0].
void BuildStars(RatePage& rate, Transform* popUp) {
  Object& row = CreateUiObject("Stars", popUp, {0, 20}, {560, 90});
  PopUpTweens& tweens = row.AddComponent<PopUpTweens>();
  tweens.popUpScaleTime = 0.5f;
  tweens.popUpDelayTime = 0.3f;
  // (star - 3) * 100 centres the row on the third star: x runs -200, -100, 0, 100, 200. With stars
  // 90 wide that leaves gaps of 10.
  for (int star = 1; star <= kStars; star++) {
    // An unlit star to tap, and the lit one over it that the page switches on.
    Button& button = CreateButton("Star" + std::to_string(star), &row.transform(), {(star - 3) * 100.0f, 0}, {90, 90},
                                  "", Color::white(), [&rate, star] { rate.StarClick(star); });
    button.GetComponent<Image>()->sprite = Resources::LoadPicture("ui/star_empty");
    // The lit star lies right over the button, and it can do so only because CreateIcon makes
    // images that take no clicks; otherwise it would swallow the taps.
    Image& fill = CreateIcon("FillStar", &button.transform(), {0, 0}, {90, 90}, "star");
    Object& fillObject = fill.gameObject();
    rate.FillStars.push_back(&fillObject);
    // The tween gets the button, and the lit star goes along as its child, so it needs no entry of
    // its own.
    tweens.tweenPopUpObjects.push_back(&button.gameObject());
  }
}

void BuildRatePage() {
  Object& page = BuildPage("RatePage", 55);
  Object& popUp = CreatePanel("PopUp", &page.transform(), {0, 0}, {680, 440}, kPanelColor);
  Transform* t = &popUp.transform();
  CreateLabel("Title", t, {0, 170}, {600, 60}, "Enjoying Treadfire?", 40).bold = true;
  Text& desc = CreateLabel("Desc", t, {0, 110}, {600, 60}, "Tap the stars to rate the game.", 26);
  // The component sits on the page that also holds the buttons, so the references in their
  // callbacks last as long as the page does.
  RatePage& rate = page.AddComponent<RatePage>();
  BuildStars(rate, t);
  Button& rateBtn = CreateButton("RateBtn", t, {0, -110}, {300, 80}, "RATE", kYesColor, [&rate] { rate.RateClick(); });
  // Built with the same position and size as RateBtn, so the two would cover each other if both
  // were on. RatePage receives both objects below.
  Button& thanks =
      CreateButton("ThankYouBtn", t, {0, -110}, {300, 80}, "THANK YOU", kYesColor, [&rate] { rate.ThankYouClick(); });
  CreateButton("CloseBtn", t, {300, 180}, {60, 60}, "X", kNoColor, [&rate] { rate.Close(); });
  // These links are set only after AddComponent has returned, so the constructor of RatePage
  // cannot rely on them. The other pages here follow the same order.
  rate.PopUp = &popUp;
  rate.RateBtn = &rateBtn.gameObject();
  rate.ThankYouBtn = &thanks.gameObject();
  rate.Desc = &desc;
}

void BuildSharePage() {
  Object& page = BuildPage("SharePage", 55);
  Object& popUp = CreatePanel("PopUp", &page.transform(), {0, 0}, {680, 400}, kPanelColor);
  Transform* t = &popUp.transform();
  CreateLabel("Title", t, {0, 140}, {600, 60}, "Share Treadfire", 40).bold = true;
  Text& desc = CreateLabel("Desc", t, {0, 50}, {600, 90}, "Tell your friends about the game.", 26);
  SharePage& share = page.AddComponent<SharePage>();
  CreateButton("ShareBtn", t, {0, -100}, {300, 84}, "SHARE", kYesColor, [&share] { share.ShareClick(); });
  Button& close = CreateButton("CloseBtn", t, {300, 160}, {60, 60}, "X", kNoColor, [&share] { share.Close(); });
  close.transform().SetLocalScale(Vector3{0, 0, 1});  // grows in only once the page is open
  share.PopUp = &popUp;
  share.CloseBtn = &close.gameObject();
  share.Desc = &desc;
}

void BuildMenuAdPage() {
  Object& page = BuildPage("MenuAdPage", 60);
  // 900 by 506 is close to 16:9 (900 * 9 / 16 = 506.25), so a picture of another shape would be
  // distorted if it is stretched to fill this.
  Object& picture = CreateUiObject("MenuAdImg", &page.transform(), {0, 0}, {900, 506});
  RawImage& image = picture.AddComponent<RawImage>();
  MenuAdPage& menuAd = page.AddComponent<MenuAdPage>();
  // The picture itself is the button. CreateButton would add a coloured panel and a label, so a
  // bare Button goes beside the RawImage instead.
  picture.AddComponent<Button>().onClick.AddListener([&menuAd] { menuAd.MenuAdClick(); });
  Button& close =
      CreateButton("CloseBtn", &page.transform(), {480, 280}, {70, 70}, "X", kNoColor, [&menuAd] { menuAd.Close(); });
  menuAd.MenuAdImg = &image;
  menuAd.CloseBtn = &close.gameObject();
}

// Does without BuildPage because this is a small panel to one side and must not dim the rest of
// the screen. PersistentObject therefore has to be added here by hand.
void BuildLCMoreGames() {
  Object& page = CreateCanvas("LCMoreGames", 45);
  page.AddComponent<PersistentObject>();
  Object& panel = CreatePanel("Panel", &page.transform(), {430, -150}, {340, 260}, kPanelColor);
  CreateLabel("Title", &panel.transform(), {0, 105}, {320, 40}, "More games", 26).bold = true;
  LCMoreGames& moreGames = page.AddComponent<LCMoreGames>();
  for (int i = 0; i < kMoreGamesEntries; i++) {
    // All entries have the same position and size, so they are alternatives for one slot and not a
    // grid.
    Object& entry = CreateUiObject("MG" + std::to_string(i), &panel.transform(), {0, -15}, {300, 170});
    entry.AddComponent<RawImage>();
    entry.AddComponent<Button>().onClick.AddListener([&moreGames, i] { moreGames.MGBtnClick(i); });
    // The place in MGList must match the `i` captured by the click above, so entries have to be
    // added in loop order.
    moreGames.MGList.push_back(&entry);
  }
  CreateButton("CloseBtn", &panel.transform(), {150, 110}, {44, 44}, "X", kNoColor,
               [&moreGames] { moreGames.Close(); });
}

}  // namespace

void BuildPopUpServices(Engine& engine) {
  BuildService(engine, "PlayServicesController",
               [](Object& o) { ApplyPromoTuning(o.AddComponent<PlayServicesController>()); });
  BuildService(engine, "WebViewController", [](Object& o) { o.AddComponent<WebViewController>(); });
  BuildRatePage();
  BuildSharePage();
  BuildMenuAdPage();
  BuildLCMoreGames();
}

void BuildMenuPopUps(Engine& engine) {
  // ExitPopUp sits on this root and not on the canvas, so the canvas can be switched off without
  // switching off the component. There is no PersistentObject, so the pop-up belongs to the menu
  // scene.
  Object& root = engine.CreateObject("ExitPopUp");
  ExitPopUp& exit = root.AddComponent<ExitPopUp>();
  Object& canvas = CreateCanvas("ExitInNoNet", 80);
  // CreateCanvas is not given a parent, so the canvas is attached afterwards; from then on it is
  // removed together with the root.
  canvas.transform().SetParent(&root.transform());
  CreateFullScreenImage("Dim", &canvas.transform(), kDimColor);
  Object& popUp = CreatePanel("PopUp", &canvas.transform(), {0, 0}, {600, 340}, kPanelColor);
  Transform* t = &popUp.transform();
  CreateLabel("Title", t, {0, 100}, {540, 60}, "Quit Treadfire?", 38).bold = true;
  CreateLabel("Line", t, {0, 40}, {540, 40}, "Your coins, tanks and ranks are saved.", 24);
  Button& yes = CreateButton("YesBtn", t, {-130, -80}, {220, 84}, "YES", kYesColor, [&exit] { exit.YesClick(); });
  Button& no = CreateButton("NoBtn", t, {130, -80}, {220, 84}, "NO", kNoColor, [&exit] { exit.NoClick(); });
  exit.ExitInNoNet = &canvas;
  exit.PopUp = &popUp;
  exit.YesBtn = &yes.gameObject();
  exit.NoBtn = &no.gameObject();
}

}  // namespace tf
