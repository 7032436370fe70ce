// The start-up scene: the services that live for the whole run and the pages they open before the
// menu exists. Everything here but the scene's own root objects survives every later scene load.
#include "content/scenes/PopUpPages.h"
#include "content/scenes/RewardPages.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "content/tuning/AdsTuning.h"
#include "content/tuning/ServicesTuning.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/XMLReader.h"
#include "game/services/notifications/NotificationController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/startup/FullScreenController.h"
#include "game/startup/PersistentObject.h"
#include "game/startup/WelcomeGiftPage.h"
#include "platform/engine.h"

namespace tf {
namespace {

constexpr Color kPanelColor{0.10f, 0.16f, 0.26f, 1};
constexpr Color kClaimColor{0.16f, 0.62f, 0.25f, 1};
constexpr Color kDimColor{0, 0, 0, 0.6f};

// The services object with its full-screen loading overlay, shown while the menu is on its way.
void BuildServices(Engine& engine, const ServicesTuning& tuning, const AdsTuning& adsTuning) {
  Object& services = engine.CreateObject("AdManager");
  services.AddComponent<PersistentObject>();
  Object& overlay = CreateUiObject("Loading", &services.transform());
  overlay.GetComponent<RectTransform>()->Stretch();
  overlay.AddComponent<Canvas>().sortingOrder = 100;
  overlay.AddComponent<Image>().color = Color{0.02f, 0.03f, 0.05f, 1};
  CreateLabel("Label", &overlay.transform(), {0, 0}, {600, 80}, "Loading...", 40);
  overlay.SetActive(false);

  AdManager& ads = services.AddComponent<AdManager>();
  ads.Loading = &overlay;
  ads.Game_Category = static_cast<AdManager::GameCategory>(tuning.Game_Category);
  ads.WelcomeGiftReward = tuning.WelcomeGiftReward;
  ads.DocumentServerUrl = tuning.DocumentServerUrl;
  ads.AllCommonUrl = tuning.AllCommonUrl();
  adsTuning.ApplyTo(ads);
}

void BuildPersistentService(Engine& engine, const std::string& name, auto addComponent) {
  Object& object = engine.CreateObject(name);
  object.AddComponent<PersistentObject>();
  addComponent(object);
}

void BuildWelcomeGiftPage(const ServicesTuning& tuning) {
  Object& page = CreateCanvas("WelcomeGiftPage", 50);
  page.AddComponent<PersistentObject>();
  CreateFullScreenImage("Dim", &page.transform(), kDimColor);
  Object& popUp = CreatePanel("PopUp", &page.transform(), {0, 0}, {640, 400}, kPanelColor);
  CreateLabel("Title", &popUp.transform(), {0, 130}, {560, 70}, "Welcome Gift!", 48).bold = true;
  Text& desc = CreateLabel("Desc", &popUp.transform(), {0, 65}, {560, 60},
                           "Here are " + std::to_string(tuning.WelcomeGiftReward) + " coins for your first battles.");
  // The gift itself: a coin and the amount, large.
  Object& giftAmount = CreateUiObject("GiftAmount", &popUp.transform(), {0, -15}, {300, 80});
  CreateIcon("CoinIcon", &giftAmount.transform(), {-90, 0}, {72, 72}, "coin");
  Text& amount = CreateLabel("Amount", &giftAmount.transform(), {52, 0}, {180, 80},
                             "+" + std::to_string(tuning.WelcomeGiftReward), 52);
  amount.bold = true;
  amount.color = Color{0.98f, 0.80f, 0.25f, 1};
  amount.alignment = TextAnchor::MiddleLeft;
  WelcomeGiftPage& gift = page.AddComponent<WelcomeGiftPage>();
  Button& claim = CreateButton("ClaimBtn", &popUp.transform(), {0, -120}, {260, 84}, "CLAIM", kClaimColor,
                               [&gift] { gift.claimBtnClick(); });
  gift.PopUp = &popUp;
  gift.ClaimBtn = &claim;
  gift.Desc = &desc;
}

}  // namespace

void BuildStartupScene(Engine& engine) {
  ServicesTuning tuning = ServicesTuning::Load();
  Picture::limits = tuning.Pictures;
  // Read once: the services object and the ad adapter take their settings from the same file.
  AdsTuning adsTuning = AdsTuning::Load();
  BuildServices(engine, tuning, adsTuning);
  BuildPersistentService(engine, "AdController",
                         [&adsTuning](Object& o) { adsTuning.ApplyTo(o.AddComponent<AdController>()); });
  BuildPersistentService(engine, "XMLReader", [](Object& o) { o.AddComponent<XMLReader>(); });
  BuildPersistentService(engine, "CallbacksController", [](Object& o) { o.AddComponent<CallbacksController>(); });
  BuildPersistentService(engine, "NotificationController", [](Object& o) { o.AddComponent<NotificationController>(); });
  // Persistent too, so that the toggle's second half runs even when the menu opens within a second.
  BuildPersistentService(engine, "FullScreenController", [](Object& o) { o.AddComponent<FullScreenController>(); });
  BuildWelcomeGiftPage(tuning);
  BuildPopUpServices(engine);
  BuildRewardServices(engine);
}

}  // namespace tf
