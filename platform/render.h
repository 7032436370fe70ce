#pragma once
// 3D drawing: mesh renderers with model files or procedural meshes and materials, the directional
// light, the sky and fog, pictures that a camera draws into (the minimap), particle emitters, and a
// growing, fading sphere for blasts and smoke. Headless these are plain data on the objects; the
// window backend draws them every frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace tf {

struct Picture;

enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Cone };

// What a surface looks like: a tint, an optional picture, and how often the picture repeats.
class Material {
 public:
  static constexpr const char* kMainTexture = "_MainTex";

  Color color = Color::white();
  std::shared_ptr<Picture> mainTexture;
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};
  // How much of the colour shines by itself, unaffected by light and shadow (flames, lamps).
  float emission = 0;

  // Texture slots by the name the game's scripts use; only the main texture exists, other names are
  // ignored (and read back as a scale of 1).
  void SetTextureScale(const std::string& name, Vector2 scale);
  Vector2 GetTextureScale(const std::string& name) const;
};

// Draws a mesh at its object's transform, in every camera whose culling mask takes in the object's
// layer. The mesh is a node of a model file when `model` names one ("tanks/heavy.glb#Turret", below
// content/models), tinted by the material's colour, with the file's picture unless the material has
// its own; when the file or node is missing, the primitive `mesh` is drawn instead. Model parts are
// made to their primitive's size (most fit the unit box, the ground tile is the plane's 10 x 10), so
// that the same scale fits both.
// Box and sphere are 1 unit across, the plane is 10 x 10 units on the ground, the cylinder 1 across
// and 2 high, the cone 1 across and 1 high, all centred on the object.
class MeshRenderer : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Box;
  std::string model;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;
};

// Sunlight: shines along its object's forward direction, and casts shadows when asked to.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening, 1: black shadows
  Color ambient{0.35f, 0.37f, 0.42f, 1};
};

// The sky and the air of a scene: cameras that draw to the screen paint a gradient from the horizon
// up, with a sun disc towards the light, and fade what is far into the fog colour. One on a camera's
// own object is that camera's alone, so that an outdoor view and an indoor one can share a scene.
class Atmosphere : public Component {
 public:
  Color skyTop{0.32f, 0.52f, 0.82f, 1};
  Color skyHorizon{0.75f, 0.84f, 0.92f, 1};
  Color fogColour{0.72f, 0.8f, 0.88f, 1};
  float fogStart = 60;                     // metres from the eye where the fog begins
  float fogEnd = 220;                      // and where it hides everything
  float sunSize = 0.03f;                   // the disc's radius, in radians; 0 for none (night, overcast)
  Color sunTint{1, 1, 1, 1};               // multiplies the sun's colour: warm desert noon, pale snow, moonlight
  Color ambient{0, 0, 0, 0};               // replaces the light's ambient when its alpha is above 0
  Color dust{0.62f, 0.56f, 0.46f, 0.45f};  // what tracks throw up from this ground
};

// A picture a camera draws into instead of the screen. Widgets show `picture()` like any other
// picture; its pixels stay empty until the window backend reads them back.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  static std::shared_ptr<RenderTexture> Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::shared_ptr<Picture>& picture() const { return picture_; }

 private:
  int width_;
  int height_;
  std::shared_ptr<Picture> picture_;
};

// A blast or a puff of smoke without particles: the object's sphere grows from startSize to endSize
// while its colour fades out over `duration` seconds of game time, then the object is removed.
class PuffEffect : public Component {
 public:
  float duration = 1;
  float startSize = 0.5f;
  float endSize = 4;
  Color color{1, 0.55f, 0.15f, 0.9f};

  void Start() override;
  void Update() override;

 private:
  float age_ = 0;
};

// One particle of an emitter, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0;  // at the particle's present age
  Color colour;    // at the particle's present age
};

// A small particle system: a burst when the object is enabled and a steady rate while it emits;
// each particle flies from the object, slowed by drag and pulled by gravity, grows from startSize
// to endSize and turns from startColour to endColour (alpha included) over its life. The window
// backend draws all emitters' particles as camera-facing discs, in one instanced call per blend.
class ParticleEmitter : public Component {
 public:
  enum class Blend { Alpha, Additive };

  int burst = 0;        // particles thrown at once on enable
  float rate = 0;       // particles per second while emitting
  float duration = -1;  // seconds of emission after enable; negative: as long as enabled
  float lifetime = 1;   // seconds, varied by lifetimeJitter (a fraction) either way
  float lifetimeJitter = 0.3f;
  Vector3 direction{0, 1, 0};  // in the object's frame
  float speed = 2;             // along the direction, varied by speedJitter (a fraction)
  float speedJitter = 0.3f;
  float spread = 0.5f;   // 0: straight along the direction, 1: any way in the half space
  float emitRadius = 0;  // particles start within this distance of the object
  float gravity = 0;     // metres per second squared downwards (negative rises, like smoke)
  float drag = 0;        // fraction of the speed lost per second
  float startSize = 0.5f;
  float endSize = 1;
  Color startColour{1, 1, 1, 1};
  Color endColour{1, 1, 1, 0};
  Blend blend = Blend::Alpha;
  int maxParticles = 200;
  bool destroyWhenDone = false;  // removes the object once emission has ended and the last particle died
  uint32_t seed = 1;

  void OnEnable() override;
  void Update() override;
  // Throws `count` particles now, as a burst does.
  void Emit(int count);
  bool emitting() const { return duration < 0 || emitTime_ < duration; }
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  float Random01();
  void Fly(float dt);
  std::vector<Particle> particles_;
  float emitTime_ = 0;
  float owed_ = 0;  // fraction of a particle carried to the next frame
  uint32_t state_ = 1;
};

// Moves what shows that a tank drives: scrolls the tracks' tread with the ground speed, and lets
// the track dust rise in proportion to it. The speed is measured from the object's own motion. The
// dust takes the colour of the scene's active Atmosphere each time it starts to rise.
class TrackMotion : public Component {
 public:
  std::vector<Ref<MeshRenderer>> tracks;
  Ref<ParticleEmitter> dust;
  float treadPerMetre = 0.5f;  // texture lengths the tread moves per metre driven
  float dustPerMetre = 1.5f;   // dust particles per metre driven
  float dustFromSpeed = 1.5f;  // below this speed (m/s) no dust rises

  void Start() override;
  void Update() override;
  float speed() const { return speed_; }

 private:
  void TakeGroundColour(ParticleEmitter& emitter);
  Atmosphere* GroundInPlay() const;
  Ref<Atmosphere> ground_;  // the ground the dust last took its colour from
  Vector3 last_;
  float travelled_ = 0;
  float speed_ = 0;
};

// A shot's glowing streak: its head runs from the muzzle to where the shot ends at `speed`, never
// past it; its tail follows `length` behind. The impact plays where the head arrives, and the object
// removes itself once the tail has caught up. The streak is a child stretched between tail and head.
class ShotTracer : public Component {
 public:
  float speed = 320;  // metres per second
  float length = 10;  // metres from tail to head
  Ref<Object> streak;
  ObjectTemplate impact;  // at the end point when the shot met something; may be empty

  // Starts the streak at `from` towards `to`; `hit` says whether the impact plays there.
  void Fly(Vector3 from, Vector3 to, bool hit);
  void Update() override;
  Vector3 head() const;
  Vector3 tail() const;
  bool arrived() const { return travelled_ >= distance_; }

 private:
  void PlaceStreak();
  Vector3 from_;
  Vector3 direction_{0, 0, 1};
  float distance_ = 0;
  float travelled_ = 0;
  bool hit_ = false;
  bool impactPlayed_ = false;
};

// Shakes the view of the camera on its object, as a hit taken jolts the crew; the camera's own
// transform (and so every aim taken through it) stays still, only the drawn picture moves.
class CameraShake : public Component {
 public:
  float decay = 5;        // how fast a shake dies away, per second
  float frequency = 22;   // jolts per second
  float maxStrength = 1;  // metres; shakes add up to this much

  void Shake(float strength);
  void Update() override;
  // The picture's present offset, in the camera's right and up directions, metres.
  Vector2 offset() const { return offset_; }
  float strength() const { return strength_; }

 private:
  float strength_ = 0;
  float phase_ = 0;
  Vector2 offset_;
};

// Darkens the edges of the camera's picture towards a colour, strength 0 (none) to 1; the screen's
// tint for low health.
class ScreenVignette : public Component {
 public:
  Color colour{0.7f, 0.02f, 0.02f, 1};
  float strength = 0;
};

// Scene-builder helper: an object carrying a mesh renderer of the given shape.
Object& CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent = nullptr);

}  // namespace tf
