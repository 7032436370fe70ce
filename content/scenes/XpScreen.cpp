// The XP screen in a 560x210 panel: the large badge and rank number on the left, the title, bar and
// XP figures in the middle, the next rank on the bottom line. Its options switch every feature of
// the XP system on and allow ten prestige levels, one per prestige badge.
#include "content/scenes/XpScreen.h"

#include "content/scenes/SceneWidgets.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_MeritBoardOptions.h"
#include "game/progression/mrk_Rewards.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "platform/audio.h"
#include "platform/postfx.h"
#include "platform/ui.h"

namespace tf {
namespace {

constexpr int32_t kMaxPrestiges = 10;
const Color kScreenPanel{0.06f, 0.09f, 0.14f, 0.9f};
const Color kPopUpPanel{0.05f, 0.07f, 0.10f, 1.0f};
const Color kGreen{0.20f, 0.55f, 0.25f, 1};
const Color kGrey{0.35f, 0.35f, 0.40f, 1};
const Color kGold{0.98f, 0.80f, 0.25f, 1};

Image& Badge(const std::string& name, Transform* parent, Vector2 position, float side) {
  Object& object = CreateUiObject(name, parent, position, {side, side});
  Image& image = object.AddComponent<Image>();
  image.raycastTarget = false;
  return image;
}

Slider& XpBar(Transform* parent, Vector2 position) {
  Object& object = CreateUiObject("XPBar", parent, position, {340, 22});
  Slider& bar = object.AddComponent<Slider>();
  bar.interactable = false;
  return bar;
}

mrk_MeritBoardOptions& BuildOptions(Object& screen) {
  auto& options = screen.AddComponent<mrk_MeritBoardOptions>();
  options.useRequiredXP = true;
  options.usePrestigeMode = true;
  options.useRewardSystem = true;
  options.useRankBadges = true;
  options.usePromotionAnimations = true;
  options.SetMaxAllowedPrestiges = kMaxPrestiges;
  return options;
}

void BuildRewardPopup(Transform* overlay, mrk_Rewards& rewards) {
  Object& popup = CreatePanel("RewardPopup", overlay, {0, 0}, {620, 340}, kPopUpPanel);
  CreateLabel("Caption", &popup.transform(), {0, 125}, {560, 50}, "RANK REWARD", 36).bold = true;
  Text& title = CreateLabel("RewardText", &popup.transform(), {0, 65}, {560, 50}, "", 32);
  title.color = kGold;
  title.bold = true;
  rewards.rewardText = &title;
  rewards.rewardInfoText = &CreateLabel("RewardInfoText", &popup.transform(), {0, -10}, {560, 90}, "", 22);
  CreateButton("RewardCloseBtn", &popup.transform(), {0, -120}, {220, 64}, "OK", kGreen,
               [&rewards] { rewards.CloseRewardPopup(); });
  rewards.rewardPopup = &popup;
  popup.SetActive(false);
}

void BuildPrestige(Transform* screen, Transform* overlay, mrk_XPDisplayManager& display) {
  Button& button = CreateButton("PrestigeBtn", screen, {205, 70}, {150, 44}, "PRESTIGE", kGreen,
                                [&display] { display.OpenPrestigePopup(); });
  // The word on one line: the shared button text is too big for this small button.
  if (Transform* label = button.transform().Find("Label")) label->gameObject().GetComponent<Text>()->fontSize = 22;
  button.gameObject().SetActive(false);
  display.prestigeButton = &button.gameObject();

  // The pop-up dims and blocks the whole screen: the menu's buttons and the XP board behind it no
  // longer show through its panel or take a tap.
  Object& popup = CreateUiObject("PrestigePopup", overlay, {0, 0}, {1280, 720});
  popup.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
  Transform* panel = &CreatePanel("Panel", &popup.transform(), {0, 0}, {660, 360}, kPopUpPanel).transform();
  CreateLabel("Caption", panel, {0, 130}, {600, 50}, "ENTER PRESTIGE?", 36).bold = true;
  CreateLabel("Text", panel, {0, 30}, {600, 110},
              "Your rank and XP start again from the first rank.\nYou earn a prestige badge and every rank "
              "reward can be won again.",
              22);
  CreateButton("PrestigeConfirmBtn", panel, {-130, -120}, {220, 64}, "PRESTIGE", kGreen, [&display] {
    display.EnterPrestigeMode();
    // The bar starts again from the first rank's empty XP at once, not at the next refresh.
    display.UpdateXpBar();
  });
  CreateButton("PrestigeCancelBtn", panel, {130, -120}, {220, 64}, "CANCEL", kGrey,
               [&display] { display.ClosePrestigePopup(); });
  popup.SetActive(false);
  display.prestigePopup = &popup;
  display.prestigeSounds = {AudioClip::Load("audio/prestige_open"), AudioClip::Load("audio/prestige_enter")};
}

}  // namespace

mrk_XPDisplayManager& BuildXpScreen(const XpScreenPlacement& placement) {
  Object& screen = CreatePanel("MeritBoard", placement.parent, placement.position, {560, 210}, kScreenPanel);
  Transform* t = &screen.transform();
  auto& display = screen.AddComponent<mrk_XPDisplayManager>();
  display.filters = &screen.AddComponent<PostProcessingBehaviour>();
  display.audioSource = &screen.AddComponent<AudioSource>();
  mrk_MeritBoardOptions& options = BuildOptions(screen);
  display.xpOptions = &options;
  auto& rewards = screen.AddComponent<mrk_Rewards>();
  options.rewards = &rewards;

  display.curRankBadgeLarge = &Badge("CurRankBadgeLarge", t, {-205, 20}, 110);
  CreateLabel("RankCaption", t, {-205, -58}, {120, 26}, "RANK", 18);
  display.curLvlText = &CreateLabel("CurLvlText", t, {-205, -85}, {120, 30}, "", 26);
  display.curRankBadge = &Badge("CurRankBadge", t, {-110, 70}, 40);
  Text& title = CreateLabel("CurRankText", t, {30, 70}, {240, 40}, "", 28);
  title.bold = true;
  title.color = kGold;
  display.curRankText = &title;
  display.xpProgressBar = &XpBar(t, {50, 25});
  display.curXPText = &CreateLabel("CurXPText", t, {-40, -10}, {160, 30}, "", 22);
  CreateLabel("ReqXPCaption", t, {90, -10}, {120, 30}, "TO GO", 18);
  display.reqXPText = &CreateLabel("ReqXPText", t, {170, -10}, {120, 30}, "", 22);
  CreateLabel("NextRankCaption", t, {-90, -65}, {100, 30}, "NEXT", 18);
  display.nextRankText = &CreateLabel("NextRankText", t, {40, -65}, {200, 30}, "", 22);
  Object& next = CreateUiObject("NextRankBadgeObj", t, {200, -65}, {48, 48});
  display.nextRankBadgeObj = &next;
  display.nextRankBadge = &Badge("NextRankBadge", &next.transform(), {0, 0}, 48);

  Transform* overlay = placement.overlay != nullptr ? placement.overlay : t;
  BuildRewardPopup(overlay, rewards);
  if (placement.offersPrestige) BuildPrestige(t, overlay, display);
  return display;
}

}  // namespace tf
