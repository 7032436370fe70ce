// Effect recipes. Additive emitters are for what glows (flash, fire, sparks); alpha ones for what
// hides the view (smoke, dust, debris).
#include "content/scenes/BattleEffects.h"

#include <algorithm>

namespace tf {
namespace {

// Turns short recipes into particle objects: a builder makes a root object, AddEmitter copies a
// recipe onto a ParticleEmitter there, and further layers go on named child objects. In the
// one-shot effects the root holds the longest-lived layer and sets destroyWhenDone, so a child
// given a longer lifetime than the root would be cut off. The wreck's fire and the rocket's trail
// run with duration -1 and leave removal to their owner. The recipes use designated initialisers,
// which C++ wants in declaration order, so moving a field here breaks them.
struct Recipe {
  int burst = 0;
  // Zero leaves the burst alone, which is how the one-shot effects work.
  float rate = 0;
  float duration = 0;
  float lifetime = 1;
  // Straight up unless a recipe says otherwise; the explosion's smoke, fire, sparks and debris
  // rely on this.
  Vector3 direction{0, 1, 0};
  float speed = 2;
  float speedJitter = 0.3f;
  float spread = 0.5f;
  // Negative in the recipes for what drifts up, such as smoke, and positive for what falls, such
  // as sparks and debris.
  float gravity = 0;
  float drag = 0;
  float startSize = 0.5f;
  float endSize = 1;
  Color startColour;
  Color endColour;
  ParticleEmitter::Blend blend = ParticleEmitter::Blend::Alpha;
  float emitRadius = 0;
};

// Returns the new emitter so that a builder can set destroyWhenDone on its root layer; the flag is
// not part of the recipe.
ParticleEmitter& AddEmitter(Object& object, const Recipe& r, uint32_t seed) {
  auto& e = object.AddComponent<ParticleEmitter>();
  e.burst = r.burst;
  e.rate = r.rate;
  e.duration = r.duration;
  e.lifetime = r.lifetime;
  e.direction = r.direction;
  e.speed = r.speed;
  e.speedJitter = r.speedJitter;
  e.spread = r.spread;
  e.gravity = r.gravity;
  e.drag = r.drag;
  e.startSize = r.startSize;
  e.endSize = r.endSize;
  e.startColour = r.startColour;
  e.endColour = r.endColour;
  e.blend = r.blend;
  e.emitRadius = r.emitRadius;
  // Room for the burst plus one and a half times what the rate emits over the duration, or over
  // one lifetime when the duration is not positive. The wreck's flames get 40 + 30 * 0.7 * 1.5,
  // cut to 71, while about 21 are alive in steady burning. A small burst still gets at least 8.
  e.maxParticles = std::max(r.burst + static_cast<int>(r.rate * (r.duration > 0 ? r.duration : r.lifetime) * 1.5f), 8);
  e.seed = seed;
  return e;
}

Object& Child(Object& parent, const std::string& name) { return Object::Create(name, &parent.transform()); }

constexpr auto kAdditive = ParticleEmitter::Blend::Additive;

}  // namespace

Object& BuildMuzzleBlast(const std::string& name) {
  Object& root = Object::Create(name);
  // The smoke lasts longest, so it carries the clean-up.
  AddEmitter(root,
             {.burst = 10,
              .lifetime = 1.3f,
              .direction = {0, 0.2f, 1},
              .speed = 2.5f,
              .spread = 0.6f,
              .gravity = -0.6f,
              .drag = 1.5f,
              .startSize = 0.6f,
              .endSize = 2.4f,
              .startColour = {0.75f, 0.74f, 0.72f, 0.6f},
              .endColour = {0.8f, 0.8f, 0.8f, 0}},
             11)
      .destroyWhenDone = true;
  // Over in 0.12 seconds against the smoke's 1.3, so it can sit on a child and go with the root.
  AddEmitter(Child(root, "Flash"),
             {.burst = 14,
              .lifetime = 0.12f,
              .direction = {0, 0, 1},
              .speed = 7,
              .spread = 0.25f,
              .startSize = 1.3f,
              .endSize = 0.4f,
              .startColour = {1, 0.95f, 0.7f, 1},
              .endColour = {1, 0.45f, 0.1f, 0},
              .blend = kAdditive},
             12);
  return root;
}

Object& BuildShotTracer(const std::string& name) {
  Object& root = Object::Create(name);
  auto& tracer = root.AddComponent<ShotTracer>();
  // A box one unit long on z, the axis the effects here treat as forward, and thin on the other
  // two.
  Object& streak = CreatePrimitive(PrimitiveType::Box, "Streak", &root.transform());
  streak.transform().SetLocalScale({0.14f, 0.14f, 1});
  auto* renderer = streak.GetComponent<MeshRenderer>();
  renderer->material.color = {1, 0.86f, 0.5f, 1};
  // Full emission shows the streak in its own colour whatever the light, and a glowing thing
  // should neither cast nor take shadows.
  renderer->material.emission = 1;
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  // Hidden from the start; the tracer holds the pointer and decides when it shows.
  streak.SetActive(false);
  tracer.streak = &streak;
  // Nothing is built here: the lambda makes an impact when it is called. Its return type must be
  // spelled out, since a plain lambda would deduce Object and return a copy instead of a
  // reference.
  tracer.impact = {"ShotImpact", []() -> Object& { return BuildShotImpact("ShotImpact"); }};
  return root;
}

Object& BuildShotImpact(const std::string& name) {
  Object& root = Object::Create(name);
  // The dust lives 0.9 seconds and the sparks 0.35, so the dust is the layer that ends the object.
  AddEmitter(root,
             {.burst = 8,
              .lifetime = 0.9f,
              .direction = {0, 0.4f, 1},
              .speed = 3,
              .spread = 0.7f,
              .gravity = -0.3f,
              .drag = 2,
              .startSize = 0.5f,
              .endSize = 1.8f,
              .startColour = {0.55f, 0.5f, 0.44f, 0.55f},
              .endColour = {0.6f, 0.56f, 0.5f, 0}},
             61)
      .destroyWhenDone = true;
  AddEmitter(Child(root, "Sparks"),
             {.burst = 16,
              .lifetime = 0.35f,
              .direction = {0, 0.3f, 1},
              .speed = 11,
              .spread = 0.8f,
              .gravity = 12,
              .startSize = 0.22f,
              .endSize = 0.08f,
              .startColour = {1, 0.95f, 0.7f, 1},
              .endColour = {1, 0.5f, 0.1f, 0},
              .blend = kAdditive},
             62);
  return root;
}

Object& BuildExplosion(const std::string& name) {
  Object& root = Object::Create(name);
  // At 2.4 seconds the smoke outlasts the other four layers, the longest of which is the dust at
  // 1.6; keep it so when tuning lifetimes.
  AddEmitter(root,
             {.burst = 18,
              .lifetime = 2.4f,
              .speed = 2.5f,
              .spread = 1,
              .gravity = -1.2f,
              .drag = 1.2f,
              .startSize = 1.6f,
              .endSize = 5.5f,
              .startColour = {0.22f, 0.2f, 0.19f, 0.75f},
              .endColour = {0.45f, 0.44f, 0.43f, 0},
              .emitRadius = 0.6f},
             21)
      .destroyWhenDone = true;
  AddEmitter(Child(root, "Fire"),
             {.burst = 28,
              .lifetime = 0.55f,
              .speed = 6,
              .spread = 1,
              .gravity = -2,
              .drag = 3,
              .startSize = 1.4f,
              .endSize = 3.2f,
              .startColour = {1, 0.85f, 0.35f, 1},
              .endColour = {0.9f, 0.2f, 0.05f, 0},
              .blend = kAdditive,
              .emitRadius = 0.5f},
             22);
  AddEmitter(Child(root, "Sparks"),
             {.burst = 24,
              .lifetime = 0.7f,
              .speed = 15,
              .spread = 1,
              .gravity = 14,
              .startSize = 0.28f,
              .endSize = 0.12f,
              .startColour = {1, 0.95f, 0.7f, 1},
              .endColour = {1, 0.5f, 0.1f, 0},
              .blend = kAdditive},
             23);
  // Alpha blended, because dark pieces would hardly show if their colour were added to the view.
  // They end at 0.8 opacity, so they drop out of sight as solid bits and do not fade like smoke.
  AddEmitter(Child(root, "Debris"),
             {.burst = 14,
              .lifetime = 1.3f,
              .speed = 10,
              .spread = 0.8f,
              .gravity = 20,
              .startSize = 0.35f,
              .endSize = 0.3f,
              .startColour = {0.12f, 0.1f, 0.09f, 1},
              .endColour = {0.12f, 0.1f, 0.09f, 0.8f}},
             24);
  // No gravity and a strong drag: the dust rushes out, slows and hangs.
  AddEmitter(Child(root, "Dust"),
             {.burst = 12,
              .lifetime = 1.6f,
              .direction = {0, 0.3f, 0},
              .speed = 5,
              .spread = 1,
              .drag = 2.5f,
              .startSize = 1.2f,
              .endSize = 4,
              .startColour = {0.6f, 0.54f, 0.44f, 0.5f},
              .endColour = {0.65f, 0.6f, 0.52f, 0},
              .emitRadius = 0.8f},
             25);
  return root;
}

// The size scales the particles and the area they start from, but not their speed, number or
// lifetime. With size 2 the flames shrink from 0.9 to 0.4 and the smoke swells from 1 to 3.6.
Object& BuildBurningWreck(const std::string& name, Transform* parent, float size) {
  Object& root = Object::Create(name, parent);
  root.transform().SetLocalPosition({0, 0.6f, 0});
  // The burst of 40 makes the fire flare up at once; the rate alone would need a whole lifetime to
  // build up to its 21 or so flames.
  AddEmitter(root,
             {.burst = 40,
              .rate = 30,
              .duration = -1,
              .lifetime = 0.7f,
              .speed = 3,
              .spread = 0.4f,
              .gravity = -3,
              .drag = 1,
              .startSize = size * 0.45f,
              .endSize = size * 0.2f,
              .startColour = {1, 0.75f, 0.3f, 0.95f},
              .endColour = {0.9f, 0.2f, 0.05f, 0},
              .blend = kAdditive,
              .emitRadius = size * 0.3f},
             31);
  // Lives five times as long as the flames and grows as it thins, which makes the column above
  // them.
  AddEmitter(Child(root, "Smoke"),
             {.burst = 10,
              .rate = 9,
              .duration = -1,
              .lifetime = 3.5f,
              .speed = 2.5f,
              .spread = 0.25f,
              .gravity = -0.8f,
              .drag = 0.3f,
              .startSize = size * 0.5f,
              .endSize = size * 1.8f,
              .startColour = {0.15f, 0.14f, 0.14f, 0.75f},
              .endColour = {0.35f, 0.35f, 0.36f, 0},
              .emitRadius = size * 0.2f},
             32);
  return root;
}

// Adds to an object the caller already has: fire on the exhaust itself, smoke on a new child. Both
// stream along -z, so the exhaust must face the way the rocket flies.
void AddRocketTrail(Object& exhaust) {
  AddEmitter(exhaust,
             {.rate = 60,
              .duration = -1,
              .lifetime = 0.15f,
              .direction = {0, 0, -1},
              .speed = 4,
              .spread = 0.2f,
              .startSize = 0.6f,
              .endSize = 0.2f,
              .startColour = {1, 0.85f, 0.4f, 1},
              .endColour = {1, 0.3f, 0.05f, 0},
              .blend = kAdditive},
             51);
  // At 1.2 seconds against the fire's 0.15, the smoke stays behind as a trail while the fire keeps
  // close to the exhaust.
  AddEmitter(Child(exhaust, "Smoke"),
             {.rate = 40,
              .duration = -1,
              .lifetime = 1.2f,
              .direction = {0, 0, -1},
              .speed = 1,
              .spread = 0.5f,
              .gravity = -0.5f,
              .drag = 1,
              .startSize = 0.4f,
              .endSize = 1.6f,
              .startColour = {0.8f, 0.8f, 0.8f, 0.5f},
              .endColour = {0.85f, 0.85f, 0.85f, 0}},
             52);
}

Object& BuildPickupGlints(const std::string& name, Color colour) {
  Object& root = Object::Create(name);
  // The same colour with no opacity, so the glints fade out without shifting towards another hue.
  Color faded = colour;
  faded.a = 0;
  AddEmitter(root,
             {.burst = 30,
              .lifetime = 0.8f,
              .speed = 4,
              .spread = 1,
              .gravity = -3,
              .drag = 1.5f,
              .startSize = 0.5f,
              .endSize = 0.15f,
              .startColour = colour,
              .endColour = faded,
              .blend = kAdditive,
              .emitRadius = 0.7f},
             41)
      .destroyWhenDone = true;
  return root;
}

}  // namespace tf
