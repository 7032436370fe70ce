/*
 * Makes the basic widgets and sound sources from which the scenes are put together. A builder
 * creates an object under the given parent, adds and sets up its components, and returns a
 * reference that the caller may adjust further. The larger widgets are made from the smaller ones:
 * a button is a panel with a label, and the coin balance is a panel with an icon and a label. A
 * change to a small builder therefore shows in the larger ones.
 */
#include "content/scenes/SceneWidgets.h"

#include "game/frontend/CoinBalance.h"
#include "platform/resources.h"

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
  // An empty std::function throws when it is called, so a null callback is left out here and not
  // at click time.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  CreateLabel("Label", &object.transform(), {0, 0}, size, label, 30).bold = true;
  return button;
}

// Takes no position or size because Stretch fits it to the parent, so it covers the screen only
// under a parent that does.
Object& CreateFullScreenImage(const std::string& name, Transform* parent, Color color) {
  Object& object = CreateUiObject(name, parent);
  object.GetComponent<RectTransform>()->Stretch();
  object.AddComponent<Image>().color = color;
  return object;
}

Image& CreateIcon(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& icon) {
  Object& object = CreateUiObject(name, parent, position, size);
  Image& image = object.AddComponent<Image>();
  image.sprite = Resources::LoadPicture("ui/" + icon);
  image.raycastTarget = false;
  // A missing picture is not fatal: the Image stays with a null sprite, and the caller still gets
  // a usable reference.
  if (!image.sprite) Log::Warning("icon \"" + icon + "\" is missing; a plain square stands in");
  return image;
}

Text& CreateCoinBalance(const std::string& name, Transform* parent, Vector2 position, int fontSize) {
  // All measures follow from the font size. At 30 the height is 54 and the panel 226.8 wide; the
  // icon spans x -105.3 to -62.1 and the amount -56.7 to 105.3, inside the panel's edges at 113.4
  // either way.
  const float height = static_cast<float>(fontSize) * 1.8f;
  Object& holder = CreatePanel(name, parent, position, {height * 4.2f, height}, Color{0.05f, 0.07f, 0.12f, 0.8f});
  holder.GetComponent<Image>()->raycastTarget = false;
  CreateIcon("CoinIcon", &holder.transform(), {-height * 1.55f, 0}, {height * 0.8f, height * 0.8f}, "coin");
  Text& amount = CreateLabel("Amount", &holder.transform(), {height * 0.45f, 0}, {height * 3, height}, "0", fontSize);
  amount.bold = true;
  amount.color = Color{0.98f, 0.80f, 0.25f, 1};
  amount.alignment = TextAnchor::MiddleLeft;
  // The "0" given to the label is only a starting text; CoinBalance gets the label so that it can
  // write the balance there.
  holder.AddComponent<CoinBalance>().label = &amount;
  return amount;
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
  // Loads the clip on each call; for many copies of one sound, load it once and use the overload
  // below.
  return AddWorldSound(object, AudioClip::Load(clipPath), playOnSwitchOn, minDistance, maxDistance);
}

// The clip is held through a shared_ptr, so many sources can share one loaded clip, which lives
// until the last of them lets go.
AudioSource& AddWorldSound(Object& object, std::shared_ptr<AudioClip> clip, bool playOnSwitchOn, float minDistance,
                           float maxDistance) {
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  source.positional = true;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.playOnAwake = playOnSwitchOn;
  return source;
}

}  // namespace tf
