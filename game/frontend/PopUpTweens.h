#pragma once
// A pop-up's entrance: each time its object becomes active, the content objects spring down from a
// little too large and the buttons grow from nothing, one after the other, 0.1 s apart.

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace tf {

class PopUpTweens : public Component {
 public:
  static constexpr float kStagger = 0.1f;
  static constexpr float kContentStartScale = 1.3f;

  float popUpScaleTime = 0.5f;
  float popUpDelayTime = 0;
  std::vector<Ref<Object>> tweenPopUpObjects;
  float buttonScaleTime = 0.5f;
  float buttonDelayTime = 0;
  std::vector<Ref<Object>> tweenButtonObjects;
  float delayOnStart = 0;

  void Awake() override;
  void OnEnable() override;

 private:
  // Each object's own scale, kept at creation: an entrance started while the last one still runs
  // must not take a half-grown scale as the one to return to.
  Vector3 RestingScale(size_t index, const std::vector<Ref<Object>>& objects, const std::vector<Vector3>& kept) const;

  float contentDelayOnStart_ = 0;
  std::vector<Vector3> contentScales_;
  std::vector<Vector3> buttonScales_;
};

}  // namespace tf
