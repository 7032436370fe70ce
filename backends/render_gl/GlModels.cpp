// Mesh uploads: one vertex layout (position, normal, uv, colour) for primitives and model nodes.
#include "backends/render_gl/GlModels.h"

#include <cstddef>

#include "platform/engine.h"
#include "runtime/render/ProceduralMesh.h"

namespace tf::gl {

// Needs a current GL context. The vertex array is bound first because it records the element
// buffer and attribute setup that Draw relies on. Uploading again without Release would lose the
// old buffer names.
void GpuMesh::Upload(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    // With a vertex buffer bound, the last argument is a byte offset into it, not a real address.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(ModelVertex, position));
  attribute(1, 3, offsetof(ModelVertex, normal));
  attribute(2, 2, offsetof(ModelVertex, uv));
  attribute(3, 3, offsetof(ModelVertex, colour));
  indexCount = static_cast<GLsizei>(indices.size());
  // Unbinding keeps later element buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
}

// GL ignores the name 0, so a second call is harmless.
void GpuMesh::Release() {
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ebo);
  vao = vbo = ebo = 0;
}

void GpuMesh::Draw() const {
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

GlModels::GlModels() {
  // The array index doubles as the PrimitiveType value, so the two must stay in step.
  for (size_t type = 0; type < primitives_.size(); ++type) {
    ProceduralMesh mesh = ProceduralMesh::Build(static_cast<PrimitiveType>(type));
    std::vector<ModelVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) vertices.push_back({v.position, v.normal, v.uv, {1, 1, 1}});
    primitives_[type].Upload(vertices, mesh.indices);
  }
}

// The context that made the buffers must still be current here. Missing models have null entries,
// hence the check.
GlModels::~GlModels() {
  for (GpuMesh& mesh : primitives_) mesh.Release();
  for (auto& [name, part] : parts_) {
    if (part) part->mesh.Release();
  }
}

// A failed load is remembered as a null entry, so the disk is not tried again for that name.
const ModelFile* GlModels::File(const std::string& name) {
  auto found = files_.find(name);
  if (found != files_.end()) return found->second.get();
  std::optional<ModelFile> file = ModelFile::Load(ModelPath(name));
  auto& slot = files_[name];
  if (file) slot = std::make_unique<ModelFile>(std::move(*file));
  return slot.get();
}

// Splits the name at the first '#': "ship#wing" means node "wing" of file "ship". Without a node
// name the file's first part is used, so a loaded file must have one. The cache key is the full
// string, so "ship" and "ship#wing" are uploaded separately.
const GpuModel* GlModels::Find(const std::string& model) {
  auto found = parts_.find(model);
  if (found != parts_.end()) return found->second.get();
  size_t hash = model.find('#');
  std::string fileName = model.substr(0, hash);
  std::string node = hash == std::string::npos ? std::string() : model.substr(hash + 1);
  const ModelFile* file = File(fileName);
  const ModelPart* part = file == nullptr ? nullptr : (node.empty() ? &file->parts().front() : file->Find(node));
  // The slot is made before the null check, so a missing model stays cached as null and is warned
  // about once per name.
  auto& slot = parts_[model];
  if (part == nullptr) {
    Log::Warning("model " + model + " is missing: drawing its primitive shape instead");
    return nullptr;
  }
  slot = std::make_unique<GpuModel>();
  slot->mesh.Upload(part->vertices, part->indices);
  slot->baseColour = part->baseColour;
  slot->picture = part->picture;
  return slot.get();
}

}  // namespace tf::gl
