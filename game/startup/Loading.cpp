/*
 * Start registers the controller and schedules BeginLoad, which starts the background load of
 * nextlevel; from then on Update passes the load's progress to the bar and the label.
 */
#include "game/startup/Loading.h"

#include <algorithm>

#include "game/GameClassState.h"

namespace tf {

std::string Loading::nextlevel = ClassWide(nextlevel);
Loading* Loading::instance = ClassWide(instance);

// Half-way gives 0.575, and from about 0.87 on the clamp holds the bar at 1.
float Loading::BarFill(float progress) { return std::clamp(progress * 1.15f, 0.0f, 1.0f); }

// A progress of 0.5 gives 55.75, shown as "56%".
std::string Loading::ProgressLabel(float progress) {
  // Halves go to the even neighbour, as the engine's rounding does.
  return std::to_string(Mathf::RoundToInt(progress * 100.0f * 1.115f)) + "%";
}

void Loading::LoadUnpaused(const char* scene) {
  Time::SetTimeScale(1);
  nextlevel = scene;
  SceneManager::LoadScene(kSceneName);
}

void Loading::Start() {
  instance = this;
  progressScaleValue = 0;
  // Covers a loading scene opened before any caller has named a target.
  if (nextlevel.empty()) nextlevel = "Menu";
  Invoke(&Loading::BeginLoad, kLoadDelay);
}

void Loading::BeginLoad() { async = SceneManager::LoadSceneAsync(nextlevel); }

void Loading::Update() {
  // The operation is null until BeginLoad has run, so the first frames leave the bar alone.
  if (async) ShowProgress(async->progress);
}

void Loading::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Loading::ShowProgress(float progress) {
  progressScaleValue = BarFill(progress);
  if (fillBar) fillBar->fillAmount = progressScaleValue;
  if (progressTxt) progressTxt->text = ProgressLabel(progress);
}

}  // namespace tf
