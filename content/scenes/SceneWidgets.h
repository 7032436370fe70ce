#pragma once
// Small builders for the widgets the scenes share: panels, labels and labelled buttons.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/ui.h"

namespace tf {

Object& CreatePanel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color);
Text& CreateLabel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& text,
                  int fontSize = 28);
Button& CreateButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                     const std::string& label, Color color, std::function<void()> onClick);
// A full-screen canvas that survives nothing; add PersistentObject for that.
Object& CreateFullScreenImage(const std::string& name, Transform* parent, Color color);
// A picture from content/data/ui ("coin", "star", "star_empty", "lock") that takes no clicks.
Image& CreateIcon(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& icon);
// A coin icon and the player's balance beside it, kept current; the balance's text is returned.
Text& CreateCoinBalance(const std::string& name, Transform* parent, Vector2 position, int fontSize = 30);
// An object with a sound source playing the clip at `clipPath`.
Object& CreateSoundObject(const std::string& name, Transform* parent, const std::string& clipPath, bool loop);
// A world sound on `object`, heard from the battle camera: full up to `minDistance`, silent beyond
// `maxDistance`. With playOnSwitchOn it plays every time the object is switched on.
AudioSource& AddWorldSound(Object& object, const std::string& clipPath, bool playOnSwitchOn, float minDistance = 20,
                           float maxDistance = 400);
// The same with a clip already loaded, for a template that makes the object again and again.
AudioSource& AddWorldSound(Object& object, std::shared_ptr<AudioClip> clip, bool playOnSwitchOn, float minDistance = 20,
                           float maxDistance = 400);

}  // namespace tf
