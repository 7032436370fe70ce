#include "content/scenes/SceneWidgets.h"

namespace tf {

Object& CreatePanel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
  Object& panel = CreateUiObject(name, parent, position, size);
  panel.AddComponent<Image>().color = color;
  return panel;
}

Text& CreateLabel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& text,
                  int fontSize) {
  Object& object = CreateUiObject(name, parent, position, size);
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  return label;
}

Button& CreateButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                     const std::string& label, Color color, std::function<void()> onClick) {
  Object& object = CreatePanel(name, parent, position, size, color);
  Button& button = object.AddComponent<Button>();
  if (onClick) button.onClick.AddListener(std::move(onClick));
  CreateLabel("Label", &object.transform(), {0, 0}, size, label, 30).bold = true;
  return button;
}

Object& CreateFullScreenImage(const std::string& name, Transform* parent, Color color) {
  Object& object = CreateUiObject(name, parent);
  object.GetComponent<RectTransform>()->Stretch();
  object.AddComponent<Image>().color = color;
  return object;
}

Object& CreateSoundObject(const std::string& name, Transform* parent, const std::string& clipPath, bool loop) {
  Object& object = Object::Create(name, parent);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = AudioClip::Load(clipPath);
  source.loop = loop;
  return object;
}

AudioSource& AddWorldSound(Object& object, const std::string& clipPath, bool playOnSwitchOn, float minDistance,
                           float maxDistance) {
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = AudioClip::Load(clipPath);
  source.positional = true;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.playOnAwake = playOnSwitchOn;
  return source;
}

}  // namespace tf
