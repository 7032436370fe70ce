#include "game/services/ads/AdManager.h"

#include "game/services/crosspromo/MenuAdPage.h"
#include "game/startup/WelcomeGiftPage.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {
namespace {
constexpr const char* kWelcomeGiftKey = "IsGotWelcomeGift";
constexpr const char* kSessionCountKey = "SessionCount";
constexpr const char* kCategoryDocumentsPath = "/quellarid/categoryxmls/";
}  // namespace

AdManager* AdManager::instance = nullptr;

std::string AdManager::CategoryDocumentName(GameCategory category) {
  switch (category) {
    case GameCategory::Driving:
      return "Driving.xml";
    case GameCategory::Simulation:
      return "Simulation.xml";
    case GameCategory::Action:
      return "Action.xml";
    case GameCategory::Racing:
      return "Racing.xml";
    case GameCategory::Casual:
      return "Casual.xml";
    case GameCategory::Tapping:
      return "Tapping.xml";
    case GameCategory::Match3:
      return "Match3.xml";
    case GameCategory::Other:
      return "Innovative.xml";
  }
  return "";
}

void AdManager::Awake() {
  instance = this;
  // Counting the last interstitial as one delay ago lets the first one through at once.
  LastAdShownTime = -static_cast<float>(AdDelay);
  SelectCategoryDocument();
}

void AdManager::SelectCategoryDocument() {
  std::string document = CategoryDocumentName(Game_Category);
  if (document.empty()) return;
  std::string base = DocumentServerUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  MenuAdUrl = base + kCategoryDocumentsPath + document;
}

void AdManager::OnEnable() {
  sceneLoadedSubscribed_ = true;
  // The engine keeps a handler for the component's life; the flag stands for unsubscribing.
  if (sceneLoadedRegistered_) return;
  sceneLoadedRegistered_ = true;
  SceneManager::OnSceneLoaded(*this, [this](const SceneInfo& scene) {
    if (sceneLoadedSubscribed_) OnSceneLoaded(scene);
  });
}

void AdManager::OnDisable() { sceneLoadedSubscribed_ = false; }

void AdManager::Start() {
  SetLoadingOverlay(true);
  LoadFirstScene();
  CountSession();
  gameObject().SetName("AdManager");
  SetInitialAdIndex();
}

void AdManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdManager::CountSession() {
  SessionCount = PlayerPrefs::GetInt(kSessionCountKey, 0);
  PlayerPrefs::SetInt(kSessionCountKey, SessionCount + 1);
}

void AdManager::SetLoadingOverlay(bool shown) {
  if (Loading) Loading->SetActive(shown);
}

void AdManager::LoadFirstScene() {
  Log::Info("------- LoadFirstScene");
  SetLoadingOverlay(false);
  if (PlayerPrefs::HasKey(kWelcomeGiftKey)) {
    if (IsMenuLoaded) return;
    SetLoadingOverlay(true);
    OpenMenuScene(menuAdImg ? 0.0f : kMenuFallbackDelay, false);
    return;
  }
  // Written before the page opens, so quitting while it is shown does not offer it again.
  PlayerPrefs::SetString(kWelcomeGiftKey, "true");
  Log::Info("------Give welcome gift");
  if (WelcomeGiftPage::instance == nullptr) {
    Log::Error("the start-up scene has no welcome-gift page; going on to the menu");
    LoadFirstScene();
    return;
  }
  WelcomeGiftPage::instance->Open();
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  StartCoroutine(OpenMenuSceneAfter(waitTime, IsFromXml));
}

Routine AdManager::OpenMenuSceneAfter(float waitTime, bool IsFromXml) {
  co_await WaitForSeconds{waitTime};
  if (IsMenuLoaded) co_return;
  Log::Info(std::string("------- opening the menu scene, from xml: ") + (IsFromXml ? "true" : "false"));
  SceneManager::LoadScene(kMenuBuildIndex);
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(const SceneInfo& scene) {
  Log::Info("------- scene loaded: \"" + scene.name + "\" (single)");
  if (scene.buildIndex != kMenuBuildIndex) return;
  SetLoadingOverlay(false);
  if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened && MenuAdPage::instance != nullptr) {
    MenuAdPage::instance->Open();
    IsMenuAdOpened = true;
  }
}

void AdManager::SetInitialAdIndex() {
  // Stand-in until the ad rotation lands: there is only one place to start from yet.
  Log::Info("------- ad rotations placed at their first network");
}

bool AdManager::isWifi_OR_Data_Availble() const {
  NetworkReachability reachability = Device::internetReachability();
  return reachability == NetworkReachability::ReachableViaCarrierDataNetwork ||
         reachability == NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace tf
