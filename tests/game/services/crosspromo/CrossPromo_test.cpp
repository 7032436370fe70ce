// Cross-promotion: the web pages shown over the game and the Back key's way through them, the
// activity's messages, the menu-ad page and the level-complete more-games rotation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/FakeWebView.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/crosspromo/WebViewController.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using testing::FakeWebView;

constexpr const char* kExit = "https://promo.example/exit.html";
constexpr const char* kMoreGames = "https://promo.example/more.html";

class CrossPromoTest : public testing::EngineFixture {
 protected:
  // The fake web view goes in before the controller is built, so the controller finds it from its
  // first frame on.
  void SetUp() override {
    EngineFixture::SetUp();
    web_ = &InstallFake<WebViewActivity, FakeWebView>();
    engine().BeginConstruction();
    ads_ = &engine().CreateObject("AdManager").AddComponent<AdManager>();
    ads_->SetEnabled(false);  // present for its fields; its start-up duties stay off
    ads_->ExitLink = kExit;
    ads_->MgLink = kMoreGames;
    web_controller_ = &engine().CreateObject("WebViewController").AddComponent<WebViewController>();
    engine().EndConstruction();
    engine().Step();
    // Whatever the controller asked for while starting is dropped, which lets the tests compare
    // the recorded calls with complete lists.
    web_->calls.clear();
  }

  std::string Pkg() const { return Device::identifier(); }
  // Compares whole addresses, so a link that was altered before it was opened does not count.
  bool Opened(const std::string& url) const {
    for (const auto& u : Device::openedUrls()) {
      if (u == url) return true;
    }
    return false;
  }

  FakeWebView* web_ = nullptr;
  AdManager* ads_ = nullptr;
  WebViewController* web_controller_ = nullptr;
};

TEST_F(CrossPromoTest, BackWithNoPageShowsTheExitPageThenHidesItThenShowsItAgain) {
  // Each press depends on the state the last one left: show, hide, show. After an odd number of
  // presses the exit page is up.
  for (int i = 0; i < 3; i++) web_controller_->BackPressedAction();
  EXPECT_EQ(web_->calls, (std::vector<std::string>{"showExitView " + std::string(kExit) + " " + Pkg(), "hideWebView",
                                                   "showExitView " + std::string(kExit) + " " + Pkg()}));
  EXPECT_TRUE(web_controller_->showExitView);
}

TEST_F(CrossPromoTest, BackAfterMoreGamesHidesThatPageOnly) {
  web_controller_->ShowMoreGames();
  EXPECT_TRUE(web_controller_->showWebView);
  web_controller_->BackPressedAction();
  EXPECT_EQ(web_->calls,
            (std::vector<std::string>{"showMoreGamesView " + std::string(kMoreGames) + " " + Pkg(), "hideWebView"}));
  EXPECT_FALSE(web_controller_->showWebView);
  EXPECT_FALSE(web_controller_->showExitView);
}

TEST_F(CrossPromoTest, TheActivitysMessagesAreHandledOnTheGameThreadAndCheckedFirst) {
  web_controller_->ShowMoreGames();
  // The first press hides the more-games page and only the second brings up the exit page.
  web_controller_->BackPressedAction();
  web_controller_->BackPressedAction();  // the exit page is up
  // Takes the exit page down without a Back press. Like the messages after it, it is only queued
  // here and takes effect in the next step.
  web_->Send("velahideWebView", "");
  web_->Send("OpenLink", "com.example.other_game");
  web_->Send("OpenLink", "x&id=evil com");     // not a package id: ignored
  web_->Send("RunScript", "anything");         // not a message of ours: ignored
  EXPECT_TRUE(web_controller_->showExitView);  // nothing happens before the hand-back point
  engine().Step();
  EXPECT_FALSE(web_controller_->showExitView);
  EXPECT_TRUE(Opened("market://details?id=com.example.other_game"));
  // Exactly one address was opened, so neither the malformed package id nor the unknown message
  // led anywhere.
  EXPECT_EQ(Device::openedUrls().size(), 1u);
  EXPECT_FALSE(Device::quitRequested());
  web_->Send("ExitApp", "");
  engine().Step();
  EXPECT_TRUE(Device::quitRequested());
}

TEST_F(CrossPromoTest, LinksFromTheDocumentsThatAreNotWebAddressesGoNowhere) {
  ads_->MgLink = "javascript:alert(1)";
  ads_->ExitLink = "file:///etc/passwd";
  // With both links refused there is nothing to preload and no exit page to offer. The call list
  // checked below covers this, the more-games request and both share attempts at once.
  web_controller_->LoadDummyUrls();
  web_controller_->ShowMoreGames();
  EXPECT_FALSE(web_controller_->HasExitPage());
  web_controller_->FBShare("javascript:alert(1)");
  web_controller_->FBShare("share-this-text");
  EXPECT_TRUE(web_->calls.empty());
  ads_->MgLink = kMoreGames;
  ads_->ExitLink = kExit;
  // The same call with proper addresses does reach the web view, exit page first, which shows that
  // the links were the reason for the silence before.
  web_controller_->LoadDummyUrls();
  web_controller_->ShowToastMsg("100 coins added successfully");
  EXPECT_EQ(web_->calls, (std::vector<std::string>{"LoadDummyExitView " + std::string(kExit),
                                                   "LoadDummyMoreGamesView " + std::string(kMoreGames),
                                                   "ShowToastMessage 100 coins added successfully"}));
}

// ----- the menu-ad page ------------------------------------------------------------------------

class MenuAdPageTest : public CrossPromoTest {
 protected:
  // Adds the page in a second construction round, after the base fixture has already stepped. The
  // picture is given to the ad manager only afterwards, so the page starts without one and
  // SetMenuAdTexture has to fetch it.
  void SetUp() override {
    CrossPromoTest::SetUp();
    engine().BeginConstruction();
    Object& page = CreateCanvas("MenuAdPage");
    Object& picture = CreateUiObject("MenuAdImg", &page.transform());
    image_ = &picture.AddComponent<RawImage>();
    close_ = &CreateUiObject("CloseBtn", &page.transform());
    page_ = &page.AddComponent<MenuAdPage>();
    page_->MenuAdImg = image_;
    page_->CloseBtn = close_;
    engine().EndConstruction();
    engine().Step();
    // An empty picture will do, since the tests compare the pointer and never look at pixels.
    ads_->menuAdImg = std::make_shared<Picture>();
    ads_->MenuAdLinkTo = "https://promo.example/other-game";
  }

  bool Shown() const { return page_->gameObject().activeSelf(); }

  MenuAdPage* page_ = nullptr;
  RawImage* image_ = nullptr;
  Object* close_ = nullptr;
};

TEST_F(MenuAdPageTest, TheMenuShowsThePictureOncePerRunAfterTheDelayWithItsCloseButtonLater) {
  page_->SetMenuAdTexture();
  EXPECT_EQ(image_->texture, ads_->menuAdImg);
  SceneInfo menu{"Menu", AdManager::kMenuBuildIndex};
  // The scene event is called directly, without loading a scene, so it reaches the ad manager even
  // though the component is disabled.
  ads_->OnSceneLoaded(menu);
  EXPECT_FALSE(Shown());
  Advance(0.9f);
  EXPECT_FALSE(Shown());
  Advance(0.2f);
  ASSERT_TRUE(Shown());
  EXPECT_LT(image_->color.a, 1.0f);  // fading in
  EXPECT_EQ(close_->transform().localScale().x, 0.0f);
  Advance(2.3f);
  EXPECT_EQ(close_->transform().localScale().x, 0.0f);
  Advance(0.7f);
  EXPECT_NEAR(close_->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(image_->color.a, 1.0f);

  page_->MenuAdClick();
  EXPECT_TRUE(Opened("https://promo.example/other-game"));
  EXPECT_FALSE(Shown());
  ads_->OnSceneLoaded(menu);  // back on the menu later in the run
  Advance(2);
  EXPECT_FALSE(Shown());
}

// The platform opens store and app links as it opens web pages; a local file, a script, inline
// data or text without a scheme is refused. Either way the page closes.
TEST_F(MenuAdPageTest, APictureLinkOpensWhenItsSchemeIsSafeAndThePageClosesEitherWay) {
  struct Case {
    const char* link;
    bool opened;
  };
  // Schemes are matched without regard to case, so HTTPS passes and JavaScript does not. An
  // unknown scheme such as othergame is accepted, while a space, a scheme with nothing after it or
  // a web address without a host is refused.
  const Case cases[] = {
      {"market://details?id=com.example.other_game", true},
      {"intent://details#Intent;scheme=market;end", true},
      {"othergame://open", true},
      {"HTTPS://promo.example/other-game", true},
      {"file:///etc/passwd", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,hi", false},
      {"promo.example/other-game", false},
      {"market://details?id=x y", false},
      {"market:", false},
      {"https:///no-host", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Clears the links opened by the previous case, so the count below belongs to this one alone.
    Device::Reset();
    ads_->MenuAdLinkTo = c.link;
    // Opens the page directly, because the route through the menu scene works only once per run
    // and the loop needs the page for each case.
    page_->showMenuAd();
    page_->MenuAdClick();
    EXPECT_EQ(Opened(c.link), c.opened);
    EXPECT_EQ(Device::openedUrls().size(), c.opened ? 1u : 0u);
    EXPECT_FALSE(Shown());
  }
}

// ----- the level-complete more-games panel -----------------------------------------------------

class LCMoreGamesTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    CrossPromoTest::SetUp();
    for (int i = 0; i < 3; i++) {
      ads_->MgImgList.push_back(std::make_shared<Picture>());
      ads_->MgLinkToList.push_back("https://promo.example/game" + std::to_string(i));
    }
    BuildPanel();
  }

  // Builds ten entries whatever the number of pictures, so with three pictures most entries have
  // neither picture nor link. The position in MGList is the index used for both.
  void BuildPanel() {
    engine().BeginConstruction();
    Object& page = CreateCanvas("LCMoreGames");
    panel_ = &page.AddComponent<LCMoreGames>();
    for (int i = 0; i < 10; i++) {
      Object& entry = CreateUiObject("MG" + std::to_string(i), &page.transform());
      entry.AddComponent<RawImage>();
      panel_->MGList.push_back(&entry);
    }
    engine().EndConstruction();
    engine().Step();
  }

  // A later launch: a new panel over the same saved state.
  void Restart() {
    // The step after Destroy lets the old panel go before the new one is built. Saved preferences
    // are not touched, and the new panel needs its own CreateMGList call because it starts with no
    // pictures assigned.
    Destroy(panel_->gameObject());
    engine().Step();
    BuildPanel();
    panel_->CreateMGList(3);
  }

  // The entry that one opening shows.
  int ShownEntry() {
    panel_->Open();
    int shown = -1;
    for (size_t i = 0; i < panel_->MGList.size(); i++) {
      if (panel_->MGList[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "more than one entry shown";
        shown = static_cast<int>(i);
      }
    }
    panel_->Close();
    return shown;
  }

  LCMoreGames* panel_ = nullptr;
};

TEST_F(LCMoreGamesTest, EntriesTakeTheConfiguredPicturesAndTheirLinks) {
  ASSERT_FALSE(panel_->gameObject().activeSelf());
  panel_->CreateMGList(3);
  EXPECT_TRUE(panel_->IsCreatedMGList);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(panel_->MGList[i]->GetComponent<RawImage>()->texture, ads_->MgImgList[i]) << i;
  }
  EXPECT_EQ(panel_->MGList[3]->GetComponent<RawImage>()->texture, nullptr);
  panel_->MGBtnClick(2);
  // Entry 7 exists in the panel, but there are only three links, so the click opens nothing and
  // the list below holds the first click alone.
  panel_->MGBtnClick(7);  // no link for it
  EXPECT_EQ(Device::openedUrls(), (std::vector<std::string>{"https://promo.example/game2"}));
}

TEST_F(LCMoreGamesTest, EachOpeningShowsTheNextEntryAndTheRotationSurvivesARestart) {
  panel_->CreateMGList(3);
  std::vector<int> shown;
  for (int i = 0; i < 4; i++) shown.push_back(ShownEntry());
  // The third opening reaches the last picture and the fourth wraps round to 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
  Restart();
  EXPECT_EQ(ShownEntry(), 1);
  // The saved number is the entry last shown, not the next one: 0 was stored before the restart,
  // so the new panel showed 1 and stored that.
  EXPECT_EQ(PlayerPrefs::GetInt("LastShownMGIndex"), 1);
}

TEST_F(LCMoreGamesTest, AnIndexSavedWithMorePicturesOrCorruptStartsAtTheFirstEntry) {
  panel_->CreateMGList(3);
  // A plain remainder would not do here: (7 + 1) % 3 is 2, (1000 + 1) % 3 is 2, and (-9 + 1) % 3
  // is -2 in C++. An index outside the three pictures has to restart at 0 instead.
  for (int32_t saved : {7, -9, 1000}) {
    PlayerPrefs::SetInt("LastShownMGIndex", saved);
    EXPECT_EQ(ShownEntry(), 0) << saved;
  }
}

TEST_F(LCMoreGamesTest, WithoutPicturesThePanelNeverOpens) {
  ads_->MgImgList.clear();
  panel_->Open();
  EXPECT_FALSE(panel_->gameObject().activeSelf());
  // An opening that shows nothing must not move the rotation, so no index is saved.
  EXPECT_FALSE(PlayerPrefs::HasKey("LastShownMGIndex"));
}

}  // namespace
}  // namespace tf
