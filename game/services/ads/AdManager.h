#pragma once
// The services object of the start-up scene. It lives for the whole run, decides when the menu
// scene opens (after the one-time welcome gift on the first launch), counts launches and picks the
// category document that carries the menu ad. Ad pacing and rotation grow on this class later.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

  // Tuning that the configuration documents replace for the run; until they arrive (and for the
  // whole run when they never do) these values hold.
  std::string AllCommonUrl;  // the common document; its host comes with the scene's tuning
  std::vector<int32_t> RatingPopInLevels;
  std::vector<int32_t> SharingPopInLevels;
  std::string ShareUrl;
  int32_t RateCoins = 0;
  int32_t ShareCoins = 0;
  std::string RateDesc;
  std::string ShareDesc;
  std::vector<int32_t> RotationAdsList{1, 2, 3};       // network numbers of the interstitial turns
  std::vector<int32_t> RotationVideoAdsList{1, 2, 3};  // network numbers of the video turns
  float LcAdDelay = 0;                                 // seconds, level-complete interstitial
  float LfAdDelay = 0;                                 // seconds, level-failed interstitial
  float PreLfAdDelay = 0;                              // seconds, pre-level-fail interstitial
  float LsAdDelay = 0;                                 // seconds, level-selection and garage interstitials
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string MgLink;
  std::string ExitLink;
  std::vector<std::shared_ptr<Picture>> MgImgList;  // one entry per picture address; empty until fetched
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;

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
  // True while the device reports a carrier-data or a local-area network connection.
  bool isWifi_OR_Data_Availble() const;

 private:
  Routine OpenMenuSceneAfter(float waitTime, bool IsFromXml);
  void SetLoadingOverlay(bool shown);
  void CountSession();
  void SelectCategoryDocument();

  bool sceneLoadedSubscribed_ = false;
  bool sceneLoadedRegistered_ = false;
};

}  // namespace tf
