// The menu scene as the game builds it: its buttons drive the pages, the views behind them follow,
// and the return from a completed level opens on level selection.
#include <gtest/gtest.h>

#include "game/frontend/GarageSelection.h"
#include "game/frontend/MenuManager.h"
#include "game/startup/StartupFixture.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace tf {
namespace {

class MenuSceneTest : public testing::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // The welcome gift belongs to the first launch; these runs are later ones.
    PlayerPrefs::SetString("IsGotWelcomeGift", "true");
  }

  void OpenMenu() {
    Launch();
    ASSERT_GE(MenuOpenedAt(), 0) << "the menu never opened";
    engine().Step();
  }
  void Click(const std::string& page, const std::string& button) {
    Transform* found = Find(page).transform().Find(button);
    ASSERT_NE(found, nullptr) << page << "/" << button;
    ASSERT_TRUE(found->gameObject().GetComponent<Button>()->Click()) << page << "/" << button << " took no click";
  }
  // An object by name, or "Parent/child/..." below a named object.
  bool Active(const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) return Find(path).activeInHierarchy();
    Transform* found = Find(path.substr(0, slash)).transform().Find(path.substr(slash + 1));
    if (found == nullptr) throw std::runtime_error("no object " + path);
    return found->gameObject().activeInHierarchy();
  }
};

TEST_F(MenuSceneTest, ReturningFromACompletedLevelOpensOnLevelSelectionWithItsView) {
  MenuManager::fromLevelComplete = true;
  OpenMenu();
  EXPECT_TRUE(Active("LevelSelectionPage"));
  EXPECT_FALSE(Active("MainMenuPage"));
  EXPECT_TRUE(Active("levelSelectionCamera"));
  EXPECT_FALSE(Active("garageCamera"));
}

TEST_F(MenuSceneTest, BackFromTheGarageBringsTheLevelSelectionViewBack) {
  OpenMenu();
  Click("MainMenuPage", "PlayBtn");
  engine().Step();
  Click("LevelSelectionPage", "SelectBtn");
  engine().Step();
  ASSERT_TRUE(Active("GaragePage"));
  EXPECT_FALSE(Active("levelSelectionCamera"));
  EXPECT_FALSE(Active("levelSelectionIcons"));
  Click("GaragePage", "BackBtn");
  EXPECT_TRUE(Active("LevelSelectionPage"));
  EXPECT_TRUE(Active("levelSelectionCamera"));
  EXPECT_TRUE(Active("levelSelectionIcons"));
  EXPECT_FALSE(Active("garageCamera"));
  EXPECT_TRUE(Active("LevelSelectionPage/Level1")) << "the card on screen changed while in the garage";
}

TEST_F(MenuSceneTest, SettingsOpenAndCloseBackToTheMainMenu) {
  OpenMenu();
  Click("MainMenuPage", "SettingsBtn");
  EXPECT_TRUE(Active("SettingsPage"));
  EXPECT_FALSE(Active("MainMenuPage"));
  Click("SettingsPage", "SettingsPanel/CloseBtn");
  EXPECT_TRUE(Active("MainMenuPage"));
}

TEST_F(MenuSceneTest, TheGarageShowsTheTanksFromTheTuningFileWithTheirPrices) {
  PlayerPrefs::SetInt("totalMoney", 600);
  OpenMenu();
  Click("MainMenuPage", "PlayBtn");
  engine().Step();
  Click("LevelSelectionPage", "SelectBtn");
  engine().Step();
  auto* garage = Find("GaragePage").GetComponent<GarageSelection>();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->allCars.size(), static_cast<size_t>(GameData::totalCars));
  Click("GaragePage", "NextBtn");
  Advance(2.1f);
  EXPECT_TRUE(Active("GaragePage/pricePatch"));
  EXPECT_TRUE(Active("CarStand/Car2"));
  EXPECT_FALSE(Active("CarStand/Car1"));
  Click("GaragePage", "pricePatch/BuyBtn");
  EXPECT_EQ(PlayerPrefs::GetString("car1"), "unlocked");
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 600 - garage->carCosts[1]);
  EXPECT_EQ(GameData::GetSelectedCar(), 2);
}

// What the menu shows of the player's state: the coin balance follows the store while the page is
// open, and the sound switch says whether sound is on.
TEST_F(MenuSceneTest, TheMenuShowsTheBalanceAndTheSoundSwitchShowsItsState) {
  PlayerPrefs::SetInt(GameData::totalMoney, 750);
  OpenMenu();
  Text* balance = Find("MenuCoins/Amount").GetComponent<Text>();
  EXPECT_EQ(balance->text, "750");
  PlayerPrefs::SetInt(GameData::totalMoney, 950);  // a follow pays while the menu is open
  engine().Step();
  EXPECT_EQ(balance->text, "950");

  Click("MainMenuPage", "SettingsBtn");
  engine().Step();
  Text* label = Find("SoundBtn/Label").GetComponent<Text>();
  EXPECT_EQ(label->text, "SOUND: ON");
  Click("SettingsPage", "SettingsPanel/SoundBtn");
  EXPECT_EQ(GameData::GetSoundKey(), 1);
  EXPECT_EQ(label->text, "SOUND: OFF");
  Click("SettingsPage", "SettingsPanel/SoundBtn");
  EXPECT_EQ(label->text, "SOUND: ON");
}

// Only one volume bar is seen: the one drawn at the page's opening lies under the slider's own.
TEST_F(MenuSceneTest, TheSettingsPageHasOneVolumeBarUnderTheSlider) {
  OpenMenu();
  auto rectOf = [&](const char* name) { return Find(name).GetComponent<RectTransform>()->CanvasRect(); };
  UiRect slider = rectOf("VolumeSlider");
  for (const char* bar : {"volumeBarFill", "fillImage"}) {
    UiRect r = rectOf(bar);
    EXPECT_NEAR(r.center().y, slider.center().y, 1) << bar;
    EXPECT_NEAR(r.width, slider.width, 1) << bar;
  }
}

}  // namespace
}  // namespace tf
