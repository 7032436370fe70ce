/*
 * Builds the pages that offer or confirm coin rewards, with one entry point each for the start-up
 * scene, the main menu and the battle. The first two load RewardsTuning and copy its values into
 * components; the battle page needs none of it. BuildRewardServices writes into service objects
 * made earlier, so they must exist by then. Buttons only forward clicks to the component on their
 * page or panel, which receives links to the widgets it has to change.
 */
#include "content/scenes/RewardPages.h"

#include <string>

#include "content/scenes/SceneWidgets.h"
#include "content/tuning/RewardsTuning.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notifications/NotificationController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/CoinsAddedPopUp.h"
#include "game/services/rewards/FacebookController.h"
#include "game/services/rewards/PreLFPage.h"
#include "game/services/rewards/RateBtnHandler.h"
#include "game/services/rewards/SocialBtnsController.h"
#include "game/startup/PersistentObject.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {
namespace {

constexpr Color kPanelColor{0.10f, 0.16f, 0.26f, 1};
constexpr Color kDimColor{0, 0, 0, 0.6f};
constexpr Color kVideoColor{0.16f, 0.62f, 0.25f, 1};
constexpr Color kCloseColor{0.55f, 0.18f, 0.18f, 1};
constexpr Color kSocialColor{0.18f, 0.38f, 0.66f, 1};

// `watchAgainCoins` is written into the button's label once, at build time: 50 gives "WATCH VIDEO
// +50". Changing the reward later does not change the label. The two texts above the button start
// empty and are handed to CoinsAddedPopUp to fill.
void BuildCoinsAddedPopUp(int32_t watchAgainCoins) {
  Object& page = CreateCanvas("CoinsAddedPopUp", 70);
  page.AddComponent<PersistentObject>();
  CreateFullScreenImage("Dim", &page.transform(), kDimColor);
  Object& popUp = CreatePanel("PopUp", &page.transform(), {0, 0}, {640, 420}, kPanelColor);
  Transform* t = &popUp.transform();
  Text& desc = CreateLabel("Desc", t, {0, 130}, {580, 70}, "", 40);
  desc.bold = true;
  Text& amount = CreateLabel("RewardDesc", t, {0, 50}, {580, 60}, "", 32);
  CoinsAddedPopUp& coins = page.AddComponent<CoinsAddedPopUp>();
  CreateButton("WatchVideoBtn", t, {0, -60}, {420, 84}, "WATCH VIDEO +" + std::to_string(watchAgainCoins), kVideoColor,
               [&coins] { coins.WatchVideoClick(); });
  Button& close = CreateButton("CloseBtn", t, {270, 170}, {70, 70}, "X", kCloseColor, [&coins] { coins.Close(); });
  coins.PopUp = &popUp;
  coins.CloseBtn = &close.gameObject();
  coins.Desc = &desc;
  coins.RewardDesc = &amount;
}

// Returns the button's object and hands back its coin label through `coinsText`, so one call fills
// both fields of the panel. Each button goes to the same spot, which makes them alternatives and
// not a column.
Object& BuildSocialButton(const std::string& name, const std::string& coinsName, const std::string& label,
                          Transform* parent, std::function<void()> onClick, Ref<Text>& coinsText) {
  Button& button = CreateButton(name, parent, {0, -10}, {340, 70}, label, kSocialColor, std::move(onClick));
  // The label hangs just below the button: the button's lower edge is 35 under its centre, and the
  // label, centred at -52 and 30 high, starts at -37. As a child it is shown and hidden with the
  // button.
  coinsText = &CreateLabel(coinsName, &button.transform(), {0, -52}, {340, 30}, "", 22);
  return button.gameObject();
}

}  // namespace

void BuildRewardServices(Engine& engine) {
  RewardsTuning tuning = RewardsTuning::Load();
  // The services objects of the start-up scene are built but not yet created, so they are found
  // among the objects that have not joined the world.
  if (auto* ads = engine.FindObjectOfType<AdManager>(true)) tuning.ApplyTo(*ads);
  // A service that is not found is passed over without a message and keeps its own values, so a
  // wrong build order shows up only as missing tuning.
  if (auto* callbacks = engine.FindObjectOfType<CallbacksController>(true)) tuning.ApplyTo(*callbacks);
  if (auto* notifications = engine.FindObjectOfType<NotificationController>(true)) tuning.ApplyTo(*notifications);
  Object& facebook = engine.CreateObject("FacebookController");
  facebook.AddComponent<PersistentObject>();
  facebook.AddComponent<FacebookController>();
  // Takes the amount from the same tuning that was applied to AdManager, so the label and the
  // configured reward agree.
  BuildCoinsAddedPopUp(tuning.RewardToWatchAnotherVideo);
}

// Loads the tuning afresh, because BuildRewardServices keeps its copy only for the length of its
// own call.
void BuildMainMenuRewards(Object& mainMenuPage) {
  RewardsTuning tuning = RewardsTuning::Load();
  Transform* page = &mainMenuPage.transform();
  Object& panel = CreateUiObject("SocialBtnsController", page, {400, -230}, {360, 130});
  CreateLabel("Title", &panel.transform(), {0, 45}, {360, 34}, "Follow us for coins", 24);
  SocialBtnsController& social = panel.AddComponent<SocialBtnsController>();
  tuning.ApplyTo(social);
  Transform* t = &panel.transform();
  // The callback refers to `social`, which sits on the parent panel and so lasts as long as the
  // button. The last argument is the field that receives the coin label; the returned object goes
  // into the button field.
  social.FacebookBtn = &BuildSocialButton(
      "FacebookBtn", "FBCoinsTxt", "FACEBOOK", t, [&social] { social.FacebookBtnClick(); }, social.FBCoinsTxt);
  social.YoutubeBtn = &BuildSocialButton(
      "YoutubeBtn", "YoutubeCoinsTxt", "YOUTUBE", t, [&social] { social.YoutubeBtnClick(); }, social.YoutubeCoinsTxt);
  social.TwitterBtn = &BuildSocialButton(
      "TwitterBtn", "TwitterCoinsTxt", "TWITTER", t, [&social] { social.TwitterBtnClick(); }, social.TwitterCoinsTxt);
  social.InstagramBtn = &BuildSocialButton(
      "InstagramBtn", "InstagramCoinsTxt", "INSTAGRAM", t, [&social] { social.InstagramBtnClick(); },
      social.InstagramCoinsTxt);
  // Under the XP panel, clear of the tank in the middle of the view.
  Button& rate = CreateButton("RateBtn", page, {400, 75}, {340, 60}, "RATE US", kSocialColor, nullptr);
  // With a null callback CreateButton adds no listener, so the response to a click has to come
  // from this component on the same object.
  rate.gameObject().AddComponent<RateBtnHandler>();
}

// Has no PersistentObject, so the page goes with the battle scene and has to be built again for
// the next one.
void BuildBattleRewardPages(Engine& /*engine*/) {
  Object& page = CreateCanvas("PreLFPage", 40);
  CreateFullScreenImage("Dim", &page.transform(), kDimColor);
  Object& popUp = CreatePanel("PopUp", &page.transform(), {0, 0}, {640, 400}, kPanelColor);
  Transform* t = &popUp.transform();
  Text& desc = CreateLabel("Desc", t, {0, 120}, {580, 70}, "", 44);
  desc.bold = true;
  PreLFPage& offer = page.AddComponent<PreLFPage>();
  // Unlike the two buttons of the rating page, this one and ContinueBtn have places of their own
  // (y -20 and -120), so both can be visible at once.
  Button& watch = CreateButton("WatchToContinueBtn", t, {0, -20}, {420, 84}, "WATCH VIDEO TO CONTINUE", kVideoColor,
                               [&offer] { offer.WatchVideoBtnClick(); });
  Button& go = CreateButton("ContinueBtn", t, {0, -120}, {300, 70}, "CONTINUE", kSocialColor,
                            [&offer] { offer.ContinueBtnClick(); });
  Button& close = CreateButton("CloseBtn", t, {270, 160}, {70, 70}, "X", kCloseColor, [&offer] { offer.Close(); });
  offer.PopUp = &popUp;
  offer.Desc = &desc;
  offer.WatchToContinueBtn = &watch.gameObject();
  offer.ContinueBtn = &go.gameObject();
  offer.CloseBtn = &close.gameObject();
}

}  // namespace tf
