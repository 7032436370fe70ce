#pragma once
// 3D drawing: mesh renderers with procedural meshes and materials, the directional light, pictures
// that a camera draws into (the minimap), and a growing, fading sphere for blasts and smoke. Headless
// these are plain data on the objects; the window backend draws them every frame.

#include <memory>
#include <string>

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

  // Texture slots by the name the game's scripts use; only the main texture exists, other names are
  // ignored (and read back as a scale of 1).
  void SetTextureScale(const std::string& name, Vector2 scale);
  Vector2 GetTextureScale(const std::string& name) const;
};

// Draws a procedural mesh at its object's transform, in every camera whose culling mask takes in the
// object's layer. Box and sphere are 1 unit across, the plane is 10 x 10 units on the ground, the
// cylinder 1 across and 2 high, the cone 1 across and 1 high, all centred on the object.
class MeshRenderer : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Box;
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

// Scene-builder helper: an object carrying a mesh renderer of the given shape.
Object& CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent = nullptr);

}  // namespace tf
