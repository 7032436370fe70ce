#pragma once
// The loading scene's controller: loads the scene named in `nextlevel` in the background and shows
// its progress on a bar and a percentage label.

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class Loading : public Component {
 public:
  Ref<Image> fillBar;
  Ref<Text> progressTxt;
  std::shared_ptr<AsyncOperation> async;
  float progressScaleValue = 0;

  // The scene to load; kept between loads, every caller sets it before loading "Loading".
  static std::string nextlevel;
  static Loading* instance;

  static constexpr const char* kSceneName = "Loading";
  static constexpr float kLoadDelay = 0.1f;

  // Opens `scene` through the loading scene at normal speed: a page reached from a paused moment
  // must not carry the pause into the next scene.
  static void LoadUnpaused(const char* scene);
  // The bar runs ahead of the load so that it looks full before the scene appears.
  static float BarFill(float progress);
  // The label runs ahead too and is not held at 100: a finished load reads "112%".
  static std::string ProgressLabel(float progress);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void BeginLoad();
  void ShowProgress(float progress);
};

}  // namespace tf
