// The level-selection page: the first card after the level chosen last, stepping round the twenty
// cards, locked levels, choosing a level for the garage, the player's name and the arena sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Level numbers, the "level" keys and the number label count from 1, while indx and the Levels
// list count from 0. The page reads the level chosen last and opens on the one after it, so tests
// store that number and their unlocks before BuildPage, which starts the page. LoadSelectedLevel
// then acts on the card in view and reaches the garage through the MenuManager built alongside.
class LevelSelectionTest : public testing::FrontendFixture {
 protected:
  // Twenty cards with lock images, the labels, a name field, the rank pop-up and three arena sets;
  // and a page controller with a garage page to go to.
  LevelSelectionCamera& BuildPage(bool withNameField = true) {
    Object& menuObject = Plain("MenuManager");
    menu_ = &menuObject.AddComponent<MenuManager>();
    // The order matters, since a page's position in the list is its number: the garage page is
    // entry 3.
    for (const char* name : {"MainMenuPage", "SettingsPage", "LevelSelectionPage", "GaragePage"}) {
      menu_->allPages.push_back(&Plain(name, false));
    }
    Object& page = Plain("LevelSelection");
    LevelSelectionCamera& levels = page.AddComponent<LevelSelectionCamera>();
    // Cards start switched off, so the one that is on was switched on by the page. Level n sits at
    // index n - 1.
    for (int n = 1; n <= GameData::totalLevels; ++n) {
      Object& card = Plain("Level" + std::to_string(n), false);
      Object& lock = engine().CreateObject("lockImg", &card.transform());
      LoadCurrentLevel& loader = card.AddComponent<LoadCurrentLevel>();
      loader.levelNum = n;
      loader.lockImg = &lock;
      levels.Levels.push_back(&card);
    }
    levels.MylvlNo = number_ = &Label("MylvlNo");
    levels.totalMoneyText = money_ = &Label("totalMoneyText");
    levels.RankDataPopUp = popUp_ = &Plain("RankDataPopUp");
    for (int i = 0; i < 3; ++i) levels.ArenaSets.push_back(&Plain("Arena" + std::to_string(i)));
    // Without a field name_ keeps whatever an earlier build gave it, so it may belong to another
    // page.
    if (withNameField) {
      name_ = &engine().CreateObject("playerName").AddComponent<InputField>();
      name_->SetText("Player");
      levels.playerName = name_;
    }
    engine().Step(2);  // the page, then the first card, start
    return levels;
  }

  // Which card is on (1-based level number), or 0 when none or more than one is.
  int ShownCard(const LevelSelectionCamera& levels) const {
    // Levels start at 1, which leaves 0 free to report both "none" and "more than one".
    int shown = 0;
    for (size_t i = 0; i < levels.Levels.size(); ++i) {
      if (!levels.Levels[i]->activeSelf()) continue;
      if (shown != 0) return 0;
      shown = static_cast<int>(i) + 1;
    }
    return shown;
  }
  bool LockShown(const LevelSelectionCamera& levels, int level) const {
    // This reads the lock's own switch, so it also answers for cards that are off at the moment.
    // The card must have a child named lockImg, as the result of Find is not checked.
    return levels.Levels[static_cast<size_t>(level - 1)]->transform().Find("lockImg")->gameObject().activeSelf();
  }
  static void Unlock(int level) { PlayerPrefs::SetString("level" + std::to_string(level), "unlocked"); }

  MenuManager* menu_ = nullptr;
  Text* number_ = nullptr;
  Text* money_ = nullptr;
  Object* popUp_ = nullptr;
  InputField* name_ = nullptr;
};

TEST_F(LevelSelectionTest, OpensOnTheLevelAfterTheOneChosenLast) {
  struct Case {
    const char* stored;
    int selectedLevel;  // -1: nothing stored
    int firstCard;
  };
  // Level 5 opens card 6 and level 19 opens card 20. After level 20 there is no next card, so the
  // page starts again at 1, as it does for 57 and -4.
  const Case cases[] = {
      {"fresh install", -1, 1},   {"level 5 chosen", 5, 6}, {"level 19 chosen", 19, 20},
      {"level 20 chosen", 20, 1}, {"past the last", 57, 1}, {"a corrupt negative", -4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored values outlive the page, so the key is removed to keep one case's level from reaching
    // the next.
    PlayerPrefs::DeleteKey("selectedLevel");
    if (c.selectedLevel != -1) GameData::SetSelectedLevel(c.selectedLevel);
    LevelSelectionCamera& levels = BuildPage();
    EXPECT_EQ(ShownCard(levels), c.firstCard);
    EXPECT_EQ(number_->text, std::to_string(c.firstCard));
    EXPECT_EQ(levels.indx, c.firstCard - 1);
    Destroy(menu_->gameObject());
    Destroy(levels.gameObject());
    engine().Step();
  }
}

TEST_F(LevelSelectionTest, StartShowsCoinsAndHidesTheRankPopUp) {
  PlayerPrefs::SetInt("totalMoney", 1234);
  BuildPage();
  EXPECT_EQ(money_->text, "1234");
  EXPECT_FALSE(popUp_->activeSelf());
}

// Cards change at once, so no time has to pass between presses, unlike the garage's browse steps.
TEST_F(LevelSelectionTest, SteppingWrapsRoundTheTwentyCards) {
  LevelSelectionCamera& levels = BuildPage();
  levels.OnPrev();
  EXPECT_EQ(ShownCard(levels), 20);
  EXPECT_EQ(number_->text, "20");
  levels.OnNext();
  EXPECT_EQ(ShownCard(levels), 1);
  levels.OnNext();
  EXPECT_EQ(ShownCard(levels), 2);
}

TEST_F(LevelSelectionTest, LockedCardsShowTheirLockAndCannotBeChosen) {
  // A successful choice would store 6, so a value that is still 5 shows the refusal.
  GameData::SetSelectedLevel(5);  // opens on level 6, which was not completed
  Unlock(1);
  LevelSelectionCamera& levels = BuildPage();
  EXPECT_TRUE(LockShown(levels, 6));
  levels.LoadSelectedLevel();
  EXPECT_EQ(GameData::GetSelectedLevel(), 5);
  EXPECT_NE(menu_->CurrentPage(), MenuManager::kGaragePage) << "a locked level opened the garage";

  PlayerPrefs::SetString("level7", "Unlocked");  // only the exact word unlocks
  levels.OnNext();
  // The card's own start sets its lock, so a card shown for the first time needs a step before its
  // lock can be read.
  engine().Step();
  EXPECT_TRUE(LockShown(levels, 7));
  levels.LoadSelectedLevel();
  EXPECT_EQ(GameData::GetSelectedLevel(), 5);
}

TEST_F(LevelSelectionTest, ChoosingAnUnlockedLevelStoresItAndOpensTheGarage) {
  GameData::SetSelectedLevel(5);
  Unlock(6);
  LevelSelectionCamera& levels = BuildPage();
  EXPECT_FALSE(LockShown(levels, 6));
  levels.LoadSelectedLevel();
  EXPECT_EQ(GameData::GetSelectedLevel(), 6);
  EXPECT_EQ(menu_->CurrentPage(), MenuManager::kGaragePage);
}

// The walk goes from card 1 to 4 and back. Levels 1 and 2 are unlocked and 3 and 4 are not, so a
// card that took its lock from a neighbour or lost it on the second showing would give a wrong
// answer.
TEST_F(LevelSelectionTest, EachCardShowsItsOwnLockWhenSteppedBackTo) {
  Unlock(1);
  Unlock(2);
  LevelSelectionCamera& levels = BuildPage();
  for (int step = 0; step < 3; ++step) {
    levels.OnNext();
    engine().Step();
  }
  for (int step = 0; step < 3; ++step) {
    levels.OnPrev();
    engine().Step();
  }
  EXPECT_EQ(ShownCard(levels), 1);
  EXPECT_FALSE(LockShown(levels, 1));
  EXPECT_FALSE(LockShown(levels, 2));
  EXPECT_TRUE(LockShown(levels, 3));
  EXPECT_TRUE(LockShown(levels, 4));
}

// A name of three or more characters is stored on the next step while typing; a shorter one waits
// for EndEdit. Characters are counted, not bytes: the two accented letters take four bytes and are
// not stored, and one more letter makes three characters.
TEST_F(LevelSelectionTest, ShortNamesAreKeptWhenEditingEndsLongOnesWhileTyping) {
  BuildPage();
  name_->SetText("Al");
  engine().Step();
  EXPECT_NE(PlayerPrefs::GetString("PlayerName"), "Al");
  name_->EndEdit();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Al");

  name_->SetText("Ace");
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ace");

  // Two characters written with four bytes are still a short name.
  name_->SetText("\xC3\x89\xC3\xA9");
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ace");
  // The literal is split because a hex escape takes in all hex digits that follow, and the letter
  // a is one. Joined, the last escape would run on into it.
  name_->SetText(
      "\xC3\x89\xC3\xA9"
      "a");
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"),
            "\xC3\x89\xC3\xA9"
            "a");

  name_->SetText("");
  name_->EndEdit();
  // The key is checked as well, since reading a key that does not exist could give the same empty
  // text.
  EXPECT_TRUE(PlayerPrefs::HasKey("PlayerName"));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "");
}

TEST_F(LevelSelectionTest, AStoredNameRefillsTheFieldAndWithoutAFieldNothingBreaks) {
  PlayerPrefs::SetString("PlayerName", "Tanker");
  BuildPage();
  EXPECT_EQ(name_->text(), "Tanker");
  // The second page has a null playerName. Both the direct call and the page's own step must cope
  // with that and leave the stored name alone.
  LevelSelectionCamera& noField = BuildPage(false);
  noField.SetPlayerNameFromInputField();
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Tanker");
}

TEST_F(LevelSelectionTest, ArenaButtonsShowExactlyOneSetAndABadNumberShowsNone) {
  LevelSelectionCamera& levels = BuildPage();
  levels.ShowCurrentArena(2);
  EXPECT_FALSE(levels.ArenaSets[0]->activeSelf());
  EXPECT_FALSE(levels.ArenaSets[1]->activeSelf());
  EXPECT_TRUE(levels.ArenaSets[2]->activeSelf());
  EXPECT_EQ(ShownCard(levels), 1) << "an arena set changed the card";
  // Three sets are numbered 0 to 2, so 3 is the first number past the end. The set shown before is
  // switched off too, instead of being left on.
  levels.ShowCurrentArena(3);
  for (const Ref<Object>& set : levels.ArenaSets) EXPECT_FALSE(set->activeSelf());
  EXPECT_TRUE(Log::Contains("no arena set 3"));
}

TEST_F(LevelSelectionTest, RankPopUpOpensAndCloses) {
  // The page hides the pop-up at its start, so the open call must be what switches it on.
  LevelSelectionCamera& levels = BuildPage();
  levels.ActiveRankDataPopUp();
  EXPECT_TRUE(popUp_->activeSelf());
  levels.DeActiveRankDataPopUp();
  EXPECT_FALSE(popUp_->activeSelf());
}

}  // namespace
}  // namespace tf
