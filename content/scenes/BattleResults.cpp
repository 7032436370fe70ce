// What the battle scene adds for XP and results: the battle canvas with the floating XP texts and
// the promotion banner, the XP session that adds each award, and the contents of the two result
// pages: place, coins, kills, balance, the level-1 gauge, the XP screen whose bar the
// level-complete page refreshes, and their buttons.
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "content/scenes/XpScreen.h"
#include "game/battle/GameManager.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/LevelFailed.h"
#include "game/progression/RankBannerSlide.h"
#include "game/progression/mrk_SessionXP.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace tf {
namespace {

const Color kBannerPanel{0.08f, 0.12f, 0.20f, 0.92f};
const Color kGold{0.98f, 0.80f, 0.25f, 1};
const Color kGauge{0.85f, 0.55f, 0.15f, 1};
constexpr float kBannerShownY = 230;
constexpr float kBannerHiddenY = 480;  // above the top edge

void BuildSessionXp(Transform* canvas) {
  Object& banner = CreatePanel("RankUpBanner", canvas, {0, kBannerHiddenY}, {520, 120}, kBannerPanel);
  Animator& anim = banner.AddComponent<Animator>();
  auto& slide = banner.AddComponent<RankBannerSlide>();
  slide.anim = &anim;
  slide.shownY = kBannerShownY;
  slide.hiddenY = kBannerHiddenY;
  CreateLabel("Caption", &banner.transform(), {50, 25}, {380, 36}, "PROMOTED!", 26).bold = true;
  Text& rankName = CreateLabel("RankName", &banner.transform(), {50, -20}, {380, 44}, "", 32);
  rankName.color = kGold;
  rankName.bold = true;
  Object& badge = CreateUiObject("NewRankBadge", &banner.transform(), {-190, 0}, {90, 90});
  Image& badgeImage = badge.AddComponent<Image>();

  Object& sessionObject = Object::Create("SessionXP");
  auto& session = sessionObject.AddComponent<mrk_SessionXP>();
  session.anim = &anim;
  session.rankName = &rankName;
  session.newRankBadge = &badgeImage;
  session.levelUpSound = AudioClip::Load("audio/rank_up");
  session.audioSource = &sessionObject.AddComponent<AudioSource>();
}

struct Stat {
  const char* name;
  const char* caption;
  float x;
};

Text& StatLabel(Transform* page, const Stat& stat) {
  CreateLabel(std::string(stat.name) + "Caption", page, {stat.x, 62}, {150, 28}, stat.caption, 20);
  Text& value = CreateLabel(stat.name, page, {stat.x, 28}, {150, 40}, "", 32);
  value.bold = true;
  return value;
}

void MoveTo(Transform* page, const char* name, Vector2 position) {
  Transform* found = page->Find(name);
  RectTransform* rect = found != nullptr ? found->gameObject().GetComponent<RectTransform>() : nullptr;
  if (rect != nullptr) rect->anchoredPosition = position;
}

void Rewire(Object& page, const char* buttonName, std::function<void()> onClick) {
  Transform* found = page.transform().Find(buttonName);
  Button* button = found != nullptr ? found->gameObject().GetComponent<Button>() : nullptr;
  if (button == nullptr) {
    Log::Warning(std::string("result page has no ") + buttonName);
    return;
  }
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(onClick));
}

void BuildLevelCompletePage(Object& page) {
  Transform* t = &page.transform();
  page.GetComponent<RectTransform>()->sizeDelta = {640, 640};
  // Taller than the other pages, to make room for the XP screen.
  MoveTo(t, "Title", {0, 272});
  auto& complete = page.AddComponent<LevelComplete>();
  // "LEVEL 1" on a plate under the title: the page writes the number, the caption says what it is.
  CreatePanel("LevelNoPlate", t, {0, 170}, {240, 60}, Color{0, 0, 0, 0.35f}).GetComponent<Image>()->raycastTarget =
      false;
  CreateLabel("levelNoCaption", t, {-40, 170}, {140, 50}, "LEVEL", 32).bold = true;
  complete.levelNo = &CreateLabel("levelNo", t, {60, 170}, {80, 50}, "", 36);
  complete.levelNo->bold = true;
  complete.levelNo->color = Color{0.98f, 0.80f, 0.25f, 1};
  complete.rankTxt = &StatLabel(t, {"rankTxt", "PLACE", -225});
  complete.scoreTxt = &StatLabel(t, {"scoreTxt", "COINS", -75});
  complete.killTxt = &StatLabel(t, {"killTxt", "KILLS", 75});
  complete.coinsTxt = &StatLabel(t, {"coinsTxt", "BALANCE", 225});
  CreatePanel("CapacityBack", t, {0, -8}, {500, 12}, {0, 0, 0, 0.6f});
  Object& gauge = CreatePanel("Capacity", t, {0, -8}, {496, 8}, kGauge);
  Image& gaugeImage = *gauge.GetComponent<Image>();
  gaugeImage.type = Image::Type::Filled;
  gaugeImage.fillAmount = 0;
  complete.Capacity = &gauge;
  BuildXpScreen({t, {0, -122}, t, false});
  MoveTo(t, "NextLevelBtn", {-130, -274});
  MoveTo(t, "ReplayBtn", {130, -274});
  Rewire(page, "NextLevelBtn", [&complete] { complete.ContinueGame(); });
  Rewire(page, "ReplayBtn", [&complete] { complete.ReplayGame(); });
  // The maker's other games, one picture per opening, through the services object's panel. The
  // button is there only when the run has pictures for the panel (none offline).
  Button& moreGames =
      CreateButton("MoreGamesBtn", t, {232, 226}, {150, 40}, "MORE GAMES", {0.35f, 0.35f, 0.40f, 1}, [] {
        if (AdManager::instance != nullptr) AdManager::instance->ShowLCMoreGames();
      });
  moreGames.gameObject().SetActive(LCMoreGames::instance != nullptr && LCMoreGames::instance->IsCreatedMGList);
}

void BuildLevelFailedPage(Object& page) {
  Transform* t = &page.transform();
  auto& failed = page.AddComponent<LevelFailed>();
  failed.rankTxt = &StatLabel(t, {"rankTxt", "PLACE", -120});
  failed.killTxt = &StatLabel(t, {"killTxt", "KILLS", 120});
  // The page still records the level's prize, but a failed level pays none, so none is shown.
  failed.scoreTxt = &StatLabel(t, {"scoreTxt", "COINS", 0});
  failed.scoreTxt->gameObject().SetActive(false);
  if (Transform* caption = t->Find("scoreTxtCaption")) caption->gameObject().SetActive(false);
  Rewire(page, "FailedRetryBtn", [&failed] { failed.ReplayGame(); });
}

}  // namespace

void BuildBattleResults(Engine& /*engine*/, GameManager& match) {
  Object& canvas = CreateCanvas(mrk_XPFeedManager::kCanvasName, 2);
  Object& root = CreateUiObject("MeritBoard_Root", &canvas.transform(), {0, 0}, {1280, 720});
  BuildSessionXp(&root.transform());
  if (match.levelCompletePage) BuildLevelCompletePage(*match.levelCompletePage);
  if (match.levelFailedPage) BuildLevelFailedPage(*match.levelFailedPage);
}

}  // namespace tf
