#pragma once
// A model file (binary glTF) read into plain meshes, one per named node, with each node's base
// colour and picture. Nodes are kept in their own frame: the scene places and turns the parts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace tf::gl {

struct ModelVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;  // (0, 0) at the bottom-left of the picture, as for the primitive meshes
  Vector3 colour;
};

struct ModelPart {
  std::string name;
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Color baseColour = Color::white();
  std::shared_ptr<Picture> picture;  // null when the material has none
};

class ModelFile {
 public:
  // Reads a .glb; empty (with a logged error) when the file is missing or not a usable model.
  static std::optional<ModelFile> Load(const std::string& path);

  const ModelPart* Find(const std::string& node) const;
  const std::vector<ModelPart>& parts() const { return parts_; }

 private:
  std::vector<ModelPart> parts_;
};

// Where the game's model files live (content/models of the source tree by default).
std::string ModelPath(const std::string& name);

}  // namespace tf::gl
