#include "game/progression/mrk_XPFeedManager.h"

#include "game/GameClassState.h"
#include "game/progression/mrk_XPFeedText.h"
#include "platform/camera.h"
#include "platform/tags.h"
#include "platform/ui.h"

namespace tf {

ObjectTemplate mrk_XPFeedManager::popupText = ClassWide(popupText);
Ref<Object> mrk_XPFeedManager::canvas = ClassWide(canvas);
std::string mrk_XPFeedManager::lastText_ = ClassWide(lastText_);
int mrk_XPFeedManager::textCount_ = ClassWide(textCount_);

void mrk_XPFeedManager::Initialize(Engine& engine) {
  canvas = engine.FindObject(kCanvasName, true);
  if (!canvas) Log::Warning(std::string("no \"") + kCanvasName + "\" in this scene; XP texts will not show");
  if (!popupText) popupText = mrk_XPFeedText::Template();
}

Vector3 mrk_XPFeedManager::ScreenPointOf(const Transform& location) {
  Engine& engine = location.gameObject().engine();
  // Tagged objects are listed in the order the scan below visits cameras, so the first tagged
  // object, when it carries a camera, is the one the scan would pick: a hit needs no scan.
  if (Object* tagged = engine.FindWithTag(tags::kMainCamera)) {
    if (Camera* camera = tagged->GetComponent<Camera>()) return camera->WorldToScreenPoint(location.position());
  }
  Camera* view = nullptr;
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->CompareTag(tags::kMainCamera)) return camera->WorldToScreenPoint(location.position());
    if (view == nullptr) view = camera;
  }
  if (view == nullptr) return {};
  return view->WorldToScreenPoint(location.position());
}

void mrk_XPFeedManager::CreateXPText(const std::string& text, Transform& location) {
  lastText_ = text;
  ++textCount_;
  if (!canvas || !popupText) {
    Log::Warning("XP text " + text + " not shown: the XP feed has no canvas or template");
    return;
  }
  Vector3 screen = ScreenPointOf(location);
  // Screen pixels to the canvas's 1280x720 reference space.
  float toReferenceX = Canvas::kReferenceWidth / static_cast<float>(Camera::screenWidth());
  float toReferenceY = Canvas::kReferenceHeight / static_cast<float>(Camera::screenHeight());
  Object& popup = Instantiate(popupText, {}, Quaternion::identity(), &canvas->transform());
  if (auto* rect = popup.GetComponent<RectTransform>())
    rect->anchoredPosition = {screen.x * toReferenceX, screen.y * toReferenceY};
  popup.transform().SetLocalPosition({0, 0, 0});
  if (auto* feed = popup.GetComponent<mrk_XPFeedText>()) feed->SetText(text);
}

}  // namespace tf
