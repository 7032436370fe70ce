// The menu's page controller: which page and which views each page change switches, what it
// announces to the ad services, the start of the scene and the level-complete return.
#include "game/frontend/MenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FrontendFixture.h"
#include "game/state/GameData.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {
namespace {

using Announcement = std::string;

// BuildMenu wires a menu but does not start it; the first engine step does, which lets a test set
// flags and stored values beforehand. Page changes are then checked from several sides: the page
// number, the objects' switches, the click count and the announcements read back from the log.
class MenuManagerTest : public testing::FrontendFixture {
 protected:
  // A menu whose every view starts switched on, so the switches each change makes are visible.
  MenuManager& BuildMenu(bool withServices = true) {
    // The services object is optional to the menu. It is created first, so that it is present when
    // the menu starts and makes its first announcement.
    if (withServices) AddServicesObject();
    audio_ = &Audio();
    Object& object = Plain("MenuManager");
    MenuManager& menu = object.AddComponent<MenuManager>();
    for (const char* name : {"MainMenuPage", "SettingsPage", "LevelSelectionPage", "GaragePage"}) {
      menu.allPages.push_back(&Plain(name, false));
    }
    menu.menuCamera = menuCamera_ = &Plain("menuCamera");
    menu.garageCamera = garageCamera_ = &Plain("garageCamera");
    menu.levelSelectionCamera = levelSelectionCamera_ = &Plain("levelSelectionCamera");
    menu.menuSet = menuSet_ = &Plain("menuSet");
    menu.levelSelectionIcons = levelSelectionIcons_ = &Plain("levelSelectionIcons");
    menu.audioObject = audio_;
    return menu;
  }

  // The on/off state of menuCamera, menuSet, levelSelectionCamera, levelSelectionIcons, garageCamera.
  std::vector<bool> Views() const {
    return {menuCamera_->activeSelf(), menuSet_->activeSelf(), levelSelectionCamera_->activeSelf(),
            levelSelectionIcons_->activeSelf(), garageCamera_->activeSelf()};
  }
  // Views switched off by one change would hide whether the next change switches them, so they are
  // put back on in between.
  void AllViewsOn() {
    for (Object* view : {menuCamera_, menuSet_, levelSelectionCamera_, levelSelectionIcons_, garageCamera_}) {
      view->SetActive(true);
    }
  }

  AudioManager* audio_ = nullptr;
  Object* menuCamera_ = nullptr;
  Object* garageCamera_ = nullptr;
  Object* levelSelectionCamera_ = nullptr;
  Object* menuSet_ = nullptr;
  Object* levelSelectionIcons_ = nullptr;
};

TEST_F(MenuManagerTest, FreshInstallOpensOnTheMainMenuWithLevelOneAndTankZeroUnlocked) {
  // A timeout of 30 is set first, so that kNeverSleep afterwards must be the menu's doing.
  Device::SetSleepTimeout(30);
  MenuManager& menu = BuildMenu();
  engine().Step();
  EXPECT_EQ(MenuManager::instance, &menu);
  EXPECT_EQ(menu.CurrentPage(), MenuManager::kMainMenuPage);
  EXPECT_EQ(PlayerPrefs::GetString("level1"), "unlocked");
  EXPECT_EQ(PlayerPrefs::GetString("car0"), "unlocked");
  EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
  EXPECT_TRUE(audio_->MusicSource(0)->isPlaying());
  EXPECT_EQ(Announced(), (std::vector<Announcement>{"Menu level 0 score 0"}));
}

// The start does not check for an existing value: "locked" and an empty text are both replaced.
TEST_F(MenuManagerTest, EveryMenuStartRewritesTheFirstUnlocksOverAnyOtherValue) {
  PlayerPrefs::SetString("level1", "locked");
  PlayerPrefs::SetString("car0", "");
  BuildMenu();
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("level1"), "unlocked");
  EXPECT_EQ(PlayerPrefs::GetString("car0"), "unlocked");
}

// One row of the page table: the call, the page's position in allPages, the view switches and the
// announcements it should cause.
struct PageChange {
  const char* name;
  std::function<void(MenuManager&)> show;
  int page;
  // menuCamera, menuSet, levelSelectionCamera, levelSelectionIcons, garageCamera after the change
  std::vector<bool> views;
  std::vector<Announcement> announced;
};

TEST_F(MenuManagerTest, EachPageChangeSwitchesItsPageAndViewsAndAnnouncesThePage) {
  const std::vector<PageChange> changes = {
      {"ShowMenu",
       [](MenuManager& m) { m.ShowMenu(); },
       0,
       {true, false, false, true, false},
       {"Menu level 7 score 0"}},
      {"ShowSettings", [](MenuManager& m) { m.ShowSettings(); }, 1, {true, true, true, true, true}, {}},
      {"ShowLevelSelection",
       [](MenuManager& m) { m.ShowLevelSelection(); },
       2,
       {true, true, true, true, false},
       {"LvlSelection level 7 score 0"}},
      {"ShowGarage",
       [](MenuManager& m) { m.ShowGarage(); },
       3,
       {true, true, false, false, true},
       {"Upgrade level 7 score 0"}},
  };
  MenuManager& menu = BuildMenu();
  engine().Step();
  // The level is stored after the menu has started, so the 7 in the announcements shows that the
  // number is read at the time of the change.
  GameData::SetSelectedLevel(7);
  for (const PageChange& change : changes) {
    SCOPED_TRACE(change.name);
    AllViewsOn();
    // Announced collects from the whole log, so the announcements of earlier rows have to be
    // cleared first.
    Log::Clear();
    // The count keeps growing over the rows, so the difference is compared, not the total.
    int clicksBefore = Clicks(*audio_);
    change.show(menu);
    EXPECT_EQ(menu.CurrentPage(), change.page);
    for (size_t i = 0; i < menu.allPages.size(); ++i) {
      EXPECT_EQ(menu.allPages[i]->activeSelf(), static_cast<int>(i) == change.page) << "page " << i;
    }
    // ShowSettings leaves all five views as they were, which is why its row expects them on and no
    // announcement.
    EXPECT_EQ(Views(), change.views);
    EXPECT_EQ(Announced(), change.announced);
    EXPECT_EQ(Clicks(*audio_), clicksBefore + 1);
  }
}

// There is no shortcut for a page that is already open. The level is 0 in both lines because none
// has been chosen.
TEST_F(MenuManagerTest, ShowingTheSamePageTwiceClicksAndAnnouncesTwice) {
  MenuManager& menu = BuildMenu();
  engine().Step();
  Log::Clear();
  int clicksBefore = Clicks(*audio_);
  menu.ShowGarage();
  menu.ShowGarage();
  EXPECT_EQ(Clicks(*audio_), clicksBefore + 2);
  EXPECT_EQ(Announced(), (std::vector<Announcement>{"Upgrade level 0 score 0", "Upgrade level 0 score 0"}));
}

TEST_F(MenuManagerTest, LevelSelectionRestartsTheMenuMusicWhenItWasStopped) {
  MenuManager& menu = BuildMenu();
  engine().Step();
  // The start of the menu already began the music, so without this stop the check could not show a
  // restart.
  audio_->StopAllMusic();
  menu.ShowLevelSelection();
  EXPECT_TRUE(audio_->MusicSource(0)->isPlaying());
}

TEST_F(MenuManagerTest, AfterALevelCompleteEveryLaterMenuOpensOnLevelSelection) {
  // The flag is static and is read when a menu starts, so it must be set before the step. Opening
  // a menu does not clear it, which is why the second arrival goes to level selection too.
  MenuManager::fromLevelComplete = true;
  for (int arrival = 1; arrival <= 2; ++arrival) {
    SCOPED_TRACE(arrival);
    Log::Clear();
    MenuManager& menu = BuildMenu();
    engine().Step();
    EXPECT_EQ(menu.CurrentPage(), MenuManager::kLevelSelectionPage);
    EXPECT_EQ(Announced(), (std::vector<Announcement>{"LvlSelection level 0 score 0"}));
    Destroy(menu.gameObject());
    // The destroyed menu has to be gone before the next one is built, and instance is null again
    // after this step.
    engine().Step();
    EXPECT_EQ(MenuManager::instance, nullptr);
  }
  EXPECT_TRUE(MenuManager::fromLevelComplete);
}

// The three service buttons are pressed after ShowGarage, so the garage page still being current
// also shows that they change no page.
TEST_F(MenuManagerTest, WithoutTheServicesObjectPagesStillChangeAndNothingIsAnnounced) {
  MenuManager& menu = BuildMenu(false);
  engine().Step();
  menu.ShowGarage();
  menu.ShowLb();
  menu.ShowAch();
  menu.ShowMoreGames();
  EXPECT_EQ(menu.CurrentPage(), MenuManager::kGaragePage);
  EXPECT_TRUE(garageCamera_->activeSelf());
  EXPECT_TRUE(Announced().empty());
  EXPECT_FALSE(Log::Contains("ShowLeaderBoards"));
}

TEST_F(MenuManagerTest, ServiceButtonsForwardWithoutClickOrPageChange) {
  MenuManager& menu = BuildMenu();
  engine().Step();
  // Settings is not the page a menu opens on, so a button that went back to the main menu would be
  // noticed. The log and the click count are taken after this change, which keeps its own click
  // out of the comparison.
  menu.ShowSettings();
  Log::Clear();
  int clicksBefore = Clicks(*audio_);
  menu.ShowLb();
  menu.ShowAch();
  menu.ShowMoreGames();
  EXPECT_TRUE(Log::Contains("ShowLeaderBoards"));
  EXPECT_TRUE(Log::Contains("ShowAchievements"));
  EXPECT_TRUE(Log::Contains("ShowMoreGames"));
  EXPECT_EQ(menu.CurrentPage(), MenuManager::kSettingsPage);
  EXPECT_EQ(Clicks(*audio_), clicksBefore);
  EXPECT_TRUE(Announced().empty());
}

}  // namespace
}  // namespace tf
