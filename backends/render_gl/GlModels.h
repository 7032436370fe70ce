#pragma once
// GPU copies of the meshes: the primitive shapes, and the nodes of model files, read the first time
// a renderer names them. A model that cannot be read is logged once and drawn as its primitive.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/render_gl/ModelFile.h"
#include "platform/render.h"

namespace tf::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;

  void Upload(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices);
  void Release();
  void Draw() const;
};

struct GpuModel {
  GpuMesh mesh;
  Color baseColour = Color::white();
  std::shared_ptr<Picture> picture;
};

class GlModels {
 public:
  GlModels();
  ~GlModels();
  GlModels(const GlModels&) = delete;
  GlModels& operator=(const GlModels&) = delete;

  const GpuMesh& Primitive(PrimitiveType type) const { return primitives_[static_cast<size_t>(type)]; }
  // The node `model` names ("file.glb#Node", or a file's first node), or null when it cannot be had.
  const GpuModel* Find(const std::string& model);

 private:
  const ModelFile* File(const std::string& name);

  std::array<GpuMesh, 5> primitives_{};
  std::unordered_map<std::string, std::unique_ptr<ModelFile>> files_;  // null: could not be read
  std::unordered_map<std::string, std::unique_ptr<GpuModel>> parts_;   // null: not in its file
};

}  // namespace tf::gl
