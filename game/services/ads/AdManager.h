#pragma once
// The services object of the start-up scene. It lives for the whole run, decides when the menu
// scene opens (after the one-time welcome gift on the first launch), counts launches and picks the
// category document that carries the menu ad. Ad pacing and rotation grow on this class later.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace tf {

struct Picture;

class AdManager : public Component {
 public:
  enum class GameCategory : int32_t { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
  enum class RewardType : int32_t { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  enum class RewardDescType : int32_t {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Other = 5,
  };

  // Seconds the start-up waits for the menu-ad picture before it opens the menu anyway.
  static constexpr float kMenuFallbackDelay = 8.0f;
  static constexpr int kMenuBuildIndex = 1;

  Ref<Object> Loading;  // the full-screen loading overlay of the start-up scene
  GameCategory Game_Category = GameCategory::Other;
  bool IsMenuAdOpened = false;
  int32_t SessionCount = 0;
  int32_t WelcomeGiftReward = 0;
  std::array<int32_t, 6> AdInPages{1, 0, 0, 4, 0, 6};
  int32_t AdDelay = 90;
  float LastAdShownTime = 0;
  std::shared_ptr<Picture> menuAdImg;
  bool IsMenuLoaded = false;
  std::string MenuAdUrl;
  // Where the configuration documents are served from (set with the scene's tuning).
  std::string DocumentServerUrl;

  static AdManager* instance;

  // The category document's file name, or empty for a value outside the known categories.
  static std::string CategoryDocumentName(GameCategory category);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // Offers the welcome gift on the first launch, else starts opening the menu scene.
  void LoadFirstScene();
  // Opens the menu scene after waitTime seconds of game time, unless it was opened already.
  void OpenMenuScene(float waitTime, bool IsFromXml);
  void OnSceneLoaded(const SceneInfo& scene);
  // Places both ad rotations at their first network.
  void SetInitialAdIndex();

 private:
  Routine OpenMenuSceneAfter(float waitTime, bool IsFromXml);
  void SetLoadingOverlay(bool shown);
  void CountSession();
  void SelectCategoryDocument();

  bool sceneLoadedSubscribed_ = false;
  bool sceneLoadedRegistered_ = false;
};

}  // namespace tf
