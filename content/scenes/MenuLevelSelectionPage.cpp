// The level-selection page: one card per level with its target and reward, stepping buttons, the
// player's name, the rank pop-up and the arena scenery buttons.
#include <string>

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

Object& LevelCard(Transform* parent, const LevelSetup& level) {
  std::string number = std::to_string(level.number);
  Object& card = CreatePanel("Level" + number, parent, {0, 40}, {440, 250}, kMenuPanelColor);
  Transform* t = &card.transform();
  CreateLabel("Target", t, {0, 30}, {400, 40}, "Destroy " + std::to_string(level.enemyBlastTarget) + " enemy tanks",
              28);
  CreateLabel("Reward", t, {0, -20}, {400, 40}, "Reward: " + std::to_string(level.levelScore) + " coins", 26).color =
      kMenuGold;
  Object& lock = CreatePanel("lockImg", t, {0, 0}, {440, 250}, Color{0.02f, 0.02f, 0.04f, 0.78f});
  CreateLabel("LockLabel", &lock.transform(), {0, 0}, {400, 60}, "LOCKED", 44).bold = true;
  LoadCurrentLevel& loader = card.AddComponent<LoadCurrentLevel>();
  loader.levelNum = level.number;
  loader.lockImg = &lock;
  card.SetActive(false);
  return card;
}

Object& RankPopUp(Transform* page, LevelSelectionCamera& levels) {
  Object& popUp = CreatePanel("RankDataPopUp", page, {0, 0}, {620, 360}, Color{0.05f, 0.08f, 0.14f, 0.97f});
  Transform* t = &popUp.transform();
  CreateLabel("Title", t, {0, 130}, {560, 50}, "RANKS", 38).bold = true;
  CreateLabel("Line1", t, {0, 60}, {580, 40}, "Every hit on an enemy tank earns XP.", 24);
  CreateLabel("Line2", t, {0, 20}, {580, 40}, "XP raises your rank; each rank has its badge.", 24);
  CreateLabel("Line3", t, {0, -20}, {580, 40}, "At the top rank you may enter prestige.", 24);
  CreateButton("CloseBtn", t, {0, -120}, {200, 64}, "CLOSE", kMenuBackColor,
               [&levels] { levels.DeActiveRankDataPopUp(); });
  return popUp;
}

void ArenaButtons(Transform* page, LevelSelectionCamera& levels) {
  const char* names[] = {"DESERT", "FOREST", "SNOW"};
  for (int i = 0; i < 3; ++i) {
    CreateButton(std::string("Arena") + std::to_string(i + 1) + "Btn", page,
                 {-180.0f + 180.0f * static_cast<float>(i), -300}, {160, 56}, names[i], Color{0.22f, 0.30f, 0.24f, 1},
                 [&levels, i] { levels.ShowCurrentArena(i); });
  }
}

InputField& NameField(Transform* page) {
  CreateLabel("NameLabel", page, {-470, 250}, {160, 40}, "NAME", 24);
  Object& field = CreatePanel("playerName", page, {-300, 250}, {220, 48}, Color{0.92f, 0.93f, 0.95f, 1});
  InputField& input = field.AddComponent<InputField>();
  input.characterLimit = 16;
  input.SetText("Player");
  return input;
}

}  // namespace

Object& BuildLevelSelectionPage(Transform* canvas, const MenuViews& views, MenuManager& menu) {
  Object& page = CreateUiObject("LevelSelectionPage", canvas, {0, 0}, {1280, 720});
  Transform* t = &page.transform();
  CreateLabel("Title", t, {0, 310}, {600, 70}, "SELECT LEVEL", 48).bold = true;
  CreateLabel("CoinsLabel", t, {440, 310}, {160, 50}, "COINS", 26).color = kMenuGold;
  Text& money = CreateLabel("totalMoneyText", t, {560, 310}, {140, 50}, "0", 32);
  money.color = kMenuGold;
  CreateLabel("LevelLabel", t, {-40, 210}, {160, 60}, "LEVEL", 36).bold = true;
  Text& number = CreateLabel("MylvlNo", t, {70, 210}, {80, 60}, "1", 44);
  number.bold = true;

  LevelSelectionCamera& levels = page.AddComponent<LevelSelectionCamera>();
  for (const LevelSetup& level : LevelCatalogue::Load()) levels.Levels.push_back(&LevelCard(t, level));
  levels.MylvlNo = &number;
  levels.totalMoneyText = &money;
  levels.playerName = &NameField(t);
  for (Object* set : views.arenaSets) levels.ArenaSets.push_back(set);

  CreateButton("PrevBtn", t, {-300, 40}, {90, 90}, "<", kMenuButtonColor, [&levels] { levels.OnPrev(); });
  CreateButton("NextBtn", t, {300, 40}, {90, 90}, ">", kMenuButtonColor, [&levels] { levels.OnNext(); });
  CreateButton("SelectBtn", t, {0, -160}, {300, 80}, "SELECT", Color{0.20f, 0.55f, 0.25f, 1},
               [&levels] { levels.LoadSelectedLevel(); });
  CreateButton("RankBtn", t, {500, 200}, {170, 60}, "RANKS", kMenuButtonColor,
               [&levels] { levels.ActiveRankDataPopUp(); });
  CreateButton("BackBtn", t, {-540, -310}, {170, 64}, "BACK", kMenuBackColor, [&menu] { menu.ShowMenu(); });
  ArenaButtons(t, levels);
  levels.RankDataPopUp = &RankPopUp(t, levels);

  // The page controller switches the level-selection view off for the garage; the page brings it back.
  PageScenery& scenery = page.AddComponent<PageScenery>();
  scenery.showWithPage = {views.levelSelectionCamera, views.levelSelectionIcons};
  return page;
}

}  // namespace tf
