// The level-selection page: one card per level with its target and reward, stepping buttons, the
// player's name, the rank pop-up and the arena scenery buttons.
#include <string>

#include "content/scenes/BattleBuilders.h"
#include "content/scenes/MenuParts.h"
#include "content/scenes/SceneWidgets.h"
#include "content/tuning/LevelCatalogue.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PageScenery.h"
#include "game/state/GameData.h"

namespace tf {
namespace {

// Builds one level's card as a hidden panel. The order of the children matters: the lock comes
// after the plan, target and reward, so it is drawn over them.
Object& LevelCard(Transform* parent, const LevelSetup& level) {
  std::string number = std::to_string(level.number);
  Object& card = CreatePanel("Level" + number, parent, {0, 40}, {560, 260}, kMenuPanelColor);
  Transform* t = &card.transform();
  // The arena from above: walls, cover, crates, the enemies' and the player's starts.
  Object& plan = CreateUiObject("ArenaPlan", t, {-150, 0}, {220, 220});
  Image& picture = plan.AddComponent<Image>();
  // The plan is drawn at 220, the side of the square that shows it; change both together or the
  // picture is scaled.
  picture.sprite = DrawArenaPlan(level, 220);
  picture.raycastTarget = false;
  CreateLabel("Target", t, {125, 45}, {290, 80}, "Destroy " + std::to_string(level.enemyBlastTarget) + " enemy tanks",
              28);
  Object& reward = CreateUiObject("RewardLine", t, {125, -30}, {290, 44});
  CreateIcon("CoinIcon", &reward.transform(), {-110, 0}, {40, 40}, "coin");
  Text& amount =
      CreateLabel("Reward", &reward.transform(), {25, 0}, {220, 44}, std::to_string(level.levelScore) + " coins", 28);
  amount.color = kMenuGold;
  amount.bold = true;
  amount.alignment = TextAnchor::MiddleLeft;
  // Nearly opaque: the card's goal and reward showing through would run across the lock.
  Object& lock = CreatePanel("lockImg", t, {0, 0}, {560, 260}, Color{0.02f, 0.02f, 0.04f, 0.95f});
  // The icon and the label are children of the lock panel, so switching that one object on or off
  // takes the whole lock with it.
  CreateIcon("LockIcon", &lock.transform(), {0, 35}, {96, 96}, "lock");
  CreateLabel("LockLabel", &lock.transform(), {0, -55}, {400, 60}, "LOCKED", 40).bold = true;
  LoadCurrentLevel& loader = card.AddComponent<LoadCurrentLevel>();
  // The loader gets the level's own number, which counts from 1. The battle scene turns a saved
  // number into a place in the catalogue by subtracting 1, so level 3 must be the third entry, at
  // index 2, for the card and the battle to agree.
  loader.levelNum = level.number;
  loader.lockImg = &lock;
  // Every card is placed at the same spot on the page, so they all start hidden and the page's
  // controller is left to show the chosen one.
  card.SetActive(false);
  return card;
}

// Returns the full-page dimmer rather than the inner panel, so hiding the returned object removes
// the dimming together with the text. It has to be created after the page's other controls to lie
// on top of them.
Object& RankPopUp(Transform* page, LevelSelectionCamera& levels) {
  // The pop-up dims and blocks the whole page, so nothing of the card shows or takes a click.
  Object& popUp = CreateUiObject("RankDataPopUp", page, {0, 0}, {1280, 720});
  popUp.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
  Transform* t =
      &CreatePanel("Panel", &popUp.transform(), {0, 0}, {620, 360}, Color{0.07f, 0.10f, 0.17f, 1}).transform();
  CreateLabel("Title", t, {0, 130}, {560, 50}, "RANKS", 38).bold = true;
  CreateLabel("Line1", t, {0, 60}, {580, 40}, "Every hit on an enemy tank earns XP.", 24);
  CreateLabel("Line2", t, {0, 20}, {580, 40}, "XP raises your rank; each rank has its badge.", 24);
  CreateLabel("Line3", t, {0, -20}, {580, 40}, "At the top rank you may enter prestige.", 24);
  CreateButton("CloseBtn", t, {0, -120}, {200, 64}, "CLOSE", kMenuBackColor,
               [&levels] { levels.DeActiveRankDataPopUp(); });
  return popUp;
}

// The three buttons stand side by side: i = 0, 1, 2 gives x = -180, 0, 180, and a width of 160
// leaves 20 between neighbours. The names must keep the order of the arena sets in MenuViews,
// which is desert, forest, snow, because only the index is passed on.
void ArenaButtons(Transform* page, LevelSelectionCamera& levels) {
  const char* names[] = {"DESERT", "FOREST", "SNOW"};
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value, since the loop variable is gone by the time a button is
    // clicked. The controller is captured by reference and must live as long as the buttons.
    CreateButton(std::string("Arena") + std::to_string(i + 1) + "Btn", page,
                 {-180.0f + 180.0f * static_cast<float>(i), -300}, {160, 56}, names[i], Color{0.22f, 0.30f, 0.24f, 1},
                 [&levels, i] { levels.ShowCurrentArena(i); });
  }
}

InputField& NameField(Transform* page) {
  CreateLabel("NameLabel", page, {-470, 250}, {160, 40}, "NAME", 24);
  Object& field = CreatePanel("playerName", page, {-300, 250}, {220, 48}, Color{0.92f, 0.93f, 0.95f, 1});
  InputField& input = field.AddComponent<InputField>();
  // The limit is set before the default name goes in; "Player" has 6 characters and fits well
  // within the 16.
  input.characterLimit = 16;
  input.SetText("Player");
  return input;
}

}  // namespace

// The controller is created before the buttons because their handlers refer to it. The cards,
// labels and arena sets are then handed to it through its fields, and the views must already hold
// their arena sets by then.
Object& BuildLevelSelectionPage(Transform* canvas, const MenuViews& views, MenuManager& menu) {
  Object& page = CreateUiObject("LevelSelectionPage", canvas, {0, 0}, {1280, 720});
  Transform* t = &page.transform();
  CreateLabel("Title", t, {0, 310}, {600, 70}, "SELECT LEVEL", 48).bold = true;
  Object& purse = CreatePanel("CoinsPlate", t, {520, 310}, {200, 56}, Color{0.05f, 0.07f, 0.12f, 0.85f});
  CreateIcon("CoinIcon", &purse.transform(), {-70, 0}, {40, 40}, "coin");
  Text& money = CreateLabel("totalMoneyText", &purse.transform(), {32, 0}, {128, 50}, "0", 32);
  money.color = kMenuGold;
  money.bold = true;
  money.alignment = TextAnchor::MiddleLeft;
  // A dark plate under the level number: it reads on snow as on grass.
  Object& plate = CreatePanel("LevelPlate", t, {0, 210}, {260, 64}, Color{0.05f, 0.07f, 0.12f, 0.85f});
  // The plate is only a backdrop, so it is kept from catching clicks.
  plate.GetComponent<Image>()->raycastTarget = false;
  CreateLabel("LevelLabel", t, {-40, 210}, {160, 60}, "LEVEL", 36).bold = true;
  Text& number = CreateLabel("MylvlNo", t, {70, 210}, {80, 60}, "1", 44);
  number.bold = true;

  LevelSelectionCamera& levels = page.AddComponent<LevelSelectionCamera>();
  // Cards are added in catalogue order, so a card's place in the list matches its level's place
  // there. The "1" in the number label above is only a starting text.
  for (const LevelSetup& level : LevelCatalogue::Load()) levels.Levels.push_back(&LevelCard(t, level));
  levels.MylvlNo = &number;
  levels.totalMoneyText = &money;
  levels.playerName = &NameField(t);
  // The order is kept as it is, because the arena buttons pick a set by its index here.
  for (Object* set : views.arenaSets) levels.ArenaSets.push_back(set);

  // The card reaches from -280 to 280, and a button 90 wide at 345 starts at 300, so 20 units stay
  // free on each side. A wider card would run under the stepping buttons.
  CreateButton("PrevBtn", t, {-345, 40}, {90, 90}, "<", kMenuButtonColor, [&levels] { levels.OnPrev(); });
  CreateButton("NextBtn", t, {345, 40}, {90, 90}, ">", kMenuButtonColor, [&levels] { levels.OnNext(); });
  CreateButton("SelectBtn", t, {0, -160}, {300, 80}, "SELECT", Color{0.20f, 0.55f, 0.25f, 1},
               [&levels] { levels.LoadSelectedLevel(); });
  CreateButton("RankBtn", t, {500, 200}, {170, 60}, "RANKS", kMenuButtonColor,
               [&levels] { levels.ActiveRankDataPopUp(); });
  CreateButton("BackBtn", t, {-540, -310}, {170, 64}, "BACK", kMenuBackColor, [&menu] { menu.ShowMenu(); });
  ArenaButtons(t, levels);
  // Built after the cards and buttons, so that its dimmer covers them. A control added to the page
  // below this line would show through on top of the pop-up.
  levels.RankDataPopUp = &RankPopUp(t, levels);

  // The page controller switches the level-selection view off for the garage; the page brings it back.
  PageScenery& scenery = page.AddComponent<PageScenery>();
  scenery.showWithPage = {views.levelSelectionCamera, views.levelSelectionIcons};
  return page;
}

}  // namespace tf
