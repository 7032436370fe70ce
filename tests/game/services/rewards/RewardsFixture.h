#pragma once
// The start-up scene's coin-reward objects on their own: the services object, the coin rewards
// and the confirmation pop-up, all long-lived, with an empty menu scene to change to.

#include <gtest/gtest.h>

#include <string>

#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/CoinsAddedPopUp.h"
#include "game/startup/PersistentObject.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class RewardsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().RegisterScene("Menu", 1, [](Engine& e) { e.CreateObject("MenuRoot"); });
    // A returning player: the services object goes straight on to the menu, no welcome gift.
    PlayerPrefs::SetString("IsGotWelcomeGift", "true");
    engine().BeginConstruction();
    Object& services = engine().CreateObject("AdManager");
    services.AddComponent<PersistentObject>();
    ads_ = &services.AddComponent<AdManager>();
    ads_->RewardToWatchAnotherVideo = 100;
    ads_->IsMenuLoaded = true;  // the scene changes only when a test changes it
    Object& callbacks = engine().CreateObject("CallbacksController");
    callbacks.AddComponent<PersistentObject>();
    callbacks_ = &callbacks.AddComponent<CallbacksController>();
    callbacks_->FacebookPageUrl = "https://facebook.example/treadfire";
    callbacks_->YoutubeChannelUrl = "https://youtube.example/treadfire";
    callbacks_->TwitterProfileUrl = "https://twitter.example/treadfire";
    callbacks_->InstagramProfileUrl = "https://instagram.example/treadfire";
    BuildPopUp();
    engine().EndConstruction();
    engine().Step();
  }

  int Balance() const { return PlayerPrefs::GetInt("totalMoney"); }
  bool PopUpShown() const { return popUp_->gameObject().activeInHierarchy(); }
  const std::string& PopUpDesc() const { return popUp_->Desc->text; }
  const std::string& PopUpAmount() const { return popUp_->RewardDesc->text; }

  AdManager* ads_ = nullptr;
  CallbacksController* callbacks_ = nullptr;
  CoinsAddedPopUp* popUp_ = nullptr;

 private:
  void BuildPopUp() {
    Object& page = CreateCanvas("CoinsAddedPopUp", 70);
    page.AddComponent<PersistentObject>();
    Object& panel = CreateUiObject("PopUp", &page.transform());
    popUp_ = &page.AddComponent<CoinsAddedPopUp>();
    popUp_->PopUp = &panel;
    popUp_->CloseBtn = &CreateUiObject("CloseBtn", &panel.transform());
    popUp_->Desc = &CreateUiObject("Desc", &panel.transform()).AddComponent<Text>();
    popUp_->RewardDesc = &CreateUiObject("RewardDesc", &panel.transform()).AddComponent<Text>();
    popUp_->Desc->text = "as it was";
  }
};

}  // namespace tf::testing
