#pragma once
// The pieces of the menu scene, built by MenuScene.cpp: the 3D views behind the pages and the
// level-selection and garage pages.

#include <vector>

#include "content/tuning/TankRecords.h"
#include "platform/engine.h"

namespace tf {

class MenuManager;

inline constexpr Color kMenuButtonColor{0.18f, 0.38f, 0.66f, 1};
inline constexpr Color kMenuBackColor{0.35f, 0.35f, 0.40f, 1};
inline constexpr Color kMenuPanelColor{0.08f, 0.12f, 0.20f, 0.94f};
inline constexpr Color kMenuGold{0.98f, 0.80f, 0.25f, 1};

// The camera rigs and scenery of the menu, the level selection and the garage, far apart so that
// each camera sees only its own set.
struct MenuViews {
  Object* menuCamera = nullptr;
  Object* menuSet = nullptr;
  Object* levelSelectionCamera = nullptr;
  Object* levelSelectionIcons = nullptr;
  std::vector<Object*> arenaSets;
  Object* garageCamera = nullptr;
  Object* garageBase = nullptr;
  std::vector<Object*> garageCars;  // one display tank per garage entry, on the base
};

MenuViews BuildMenuViews(const std::vector<TankRecord>& tanks);
Object& BuildLevelSelectionPage(Transform* canvas, const MenuViews& views, MenuManager& menu);
// The XP screen on the main menu page and the rank rewards that battles draw on.
void BuildMenuXpPage(Transform* mainMenuPage);
Object& BuildGaragePage(Transform* canvas, const MenuViews& views, const std::vector<TankRecord>& tanks,
                        MenuManager& menu);

}  // namespace tf
