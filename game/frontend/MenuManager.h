#pragma once
// The menu scene's page controller: exactly one of the main menu, settings, level selection and
// garage pages is on screen. Each page change switches the camera rigs and scenery behind the pages,
// plays the click sound and announces the page to the ad services.

#include <vector>

#include "platform/engine.h"

namespace tf {

class AudioManager;

class MenuManager : public Component {
 public:
  // Positions in `allPages`.
  static constexpr int kMainMenuPage = 0;
  static constexpr int kSettingsPage = 1;
  static constexpr int kLevelSelectionPage = 2;
  static constexpr int kGaragePage = 3;
  static constexpr int kClickSound = 0;
  static constexpr int kMenuMusic = 0;

  Ref<Object> menuCamera;             // rig of the main menu and of level selection
  Ref<Object> garageCamera;           // rig of the garage
  Ref<Object> levelSelectionCamera;   // rig of the level-selection scenery
  Ref<Object> menuSet;                // menu scenery, switched off when the main menu is shown
  Ref<Object> levelSelectionIcons;    // switched off when the garage is shown
  std::vector<Ref<Object>> allPages;  // main menu, settings, level selection, garage
  Ref<AudioManager> audioObject;

  static MenuManager* instance;
  // Set by the level-complete page's Continue just before it loads the menu; from then on, for the
  // rest of the run, the menu scene opens on level selection.
  static bool fromLevelComplete;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowMenu();
  void ShowSettings();
  void ShowLevelSelection();
  void ShowGarage();
  void HideAllPages();
  void ShowLb();
  void ShowAch();
  void ShowMoreGames();

  // The page that is on, or -1 when none is.
  int CurrentPage() const;

 private:
  void PlayClick();
  void ShowPage(int page);
  static void SetActive(const Ref<Object>& object, bool active);
};

}  // namespace tf
