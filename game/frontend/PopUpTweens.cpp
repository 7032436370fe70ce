/*
 * Awake records the configured delays and each object's scale, and OnEnable replays the entrance
 * from those records. The two public delay fields serve as running counters inside the loops and
 * are put back at the end, so each opening has the same timing.
 */
#include "game/frontend/PopUpTweens.h"

#include "platform/tween.h"

namespace tf {
namespace {

std::vector<Vector3> ScalesOf(const std::vector<Ref<Object>>& objects) {
  std::vector<Vector3> scales;
  // An empty slot gets a filler scale, which keeps the indexes in step with the object list.
  for (const Ref<Object>& o : objects) scales.push_back(o ? o->transform().localScale() : Vector3::one());
  return scales;
}

}  // namespace

void PopUpTweens::Awake() {
  delayOnStart = buttonDelayTime;
  contentDelayOnStart_ = popUpDelayTime;
  contentScales_ = ScalesOf(tweenPopUpObjects);
  buttonScales_ = ScalesOf(tweenButtonObjects);
}

Vector3 PopUpTweens::RestingScale(size_t index, const std::vector<Ref<Object>>& objects,
                                  const std::vector<Vector3>& kept) const {
  // An object added to the list after Awake may have no kept scale, so its current one is used.
  return index < kept.size() ? kept[index] : objects[index]->transform().localScale();
}

void PopUpTweens::OnEnable() {
  for (size_t i = 0; i < tweenPopUpObjects.size(); i++) {
    // Raised before the null check, so an empty slot still takes its turn: from a delay of 0, the
    // first three slots get 0.1, 0.2 and 0.3 s.
    popUpDelayTime += kStagger;
    Object* object = tweenPopUpObjects[i].get();
    if (object == nullptr) continue;
    Vector3 resting = RestingScale(i, tweenPopUpObjects, contentScales_);
    Tween::Cancel(*object);
    object->transform().SetLocalScale(resting);
    Vector3 from{kContentStartScale, kContentStartScale, resting.z};
    Tween::ScaleFrom(*object, from, popUpScaleTime).SetDelay(popUpDelayTime).SetEase(Ease::EaseOutElastic);
  }
  for (size_t i = 0; i < tweenButtonObjects.size(); i++) {
    buttonDelayTime += kStagger;
    Object* button = tweenButtonObjects[i].get();
    if (button == nullptr) continue;
    Vector3 resting = RestingScale(i, tweenButtonObjects, buttonScales_);
    Tween::Cancel(*button);
    button->transform().SetLocalScale(resting);
    Tween::ScaleFrom(*button, Vector3{0, 0, resting.z}, buttonScaleTime)
        .SetDelay(buttonDelayTime)
        .SetEase(Ease::EaseOutExpo);
  }
  buttonDelayTime = delayOnStart;
  popUpDelayTime = contentDelayOnStart_;
}

}  // namespace tf
