// Model files through tinygltf (Debian's shared library carries the implementation).
#include "backends/render_gl/ModelFile.h"

#include <tiny_gltf.h>

#include <cstring>

#include "platform/engine.h"

namespace tf::gl {
namespace {

// The floats of an accessor, `width` to an element; empty when the accessor is not plain floats.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int width) {
  // The index is -1 when a primitive lacks the attribute, so a missing attribute and a bad index
  // both give an empty result.
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) return {};
  const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor.bufferView < 0) return {};
  if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != width) return {};
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  // A stride of 0 means tightly packed: three floats then step by 12 bytes. Interleaved data gives
  // its own stride, such as 32 for position, normal and uv together.
  size_t stride = view.byteStride != 0 ? view.byteStride : sizeof(float) * static_cast<size_t>(width);
  size_t start = view.byteOffset + accessor.byteOffset;
  // The last element needs only its own floats, not a whole stride. With 4 elements of 3 floats at
  // stride 32, the data must reach start + 96 + 12 bytes.
  if (accessor.count == 0 || start + stride * (accessor.count - 1) + sizeof(float) * width > data.size()) return {};
  std::vector<float> out(accessor.count * static_cast<size_t>(width));
  for (size_t i = 0; i < accessor.count; ++i) {
    std::memcpy(&out[i * static_cast<size_t>(width)], &data[start + stride * i], sizeof(float) * width);
  }
  return out;
}

// Widens 8, 16 or 32-bit indices to 32 bits. An empty result means a bad accessor, an unknown type
// or data past the buffer's end, and AppendPrimitive refuses the primitive for it.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int index) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) return {};
  const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
  if (accessor.bufferView < 0) return {};
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  size_t size = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                                   : 0;
  size_t start = view.byteOffset + accessor.byteOffset;
  if (size == 0 || start + size * accessor.count > data.size()) return {};
  std::vector<uint32_t> out(accessor.count);
  for (size_t i = 0; i < accessor.count; ++i) {
    // Has to start at zero, because a 1 or 2-byte index fills only the low bytes.
    uint32_t value = 0;
    std::memcpy(&value, &data[start + size * i], size);  // little-endian, as the format is
    out[i] = value;
  }
  return out;
}

// Follows the texture to its image and copies the pixels, since the model is gone once Load
// returns. Null means that the part is drawn without a picture.
std::shared_ptr<Picture> PictureOf(const tinygltf::Model& model, int textureIndex, const std::string& source) {
  if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size())) return nullptr;
  int imageIndex = model.textures[static_cast<size_t>(textureIndex)].source;
  if (imageIndex < 0 || imageIndex >= static_cast<int>(model.images.size())) return nullptr;
  const tinygltf::Image& image = model.images[static_cast<size_t>(imageIndex)];
  // Picture holds four 8-bit channels, so other layouts are turned away, as is an image without
  // decoded pixels.
  if (image.component != 4 || image.bits != 8 || image.image.empty()) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->width = image.width;
  picture->height = image.height;
  picture->rgba = image.image;
  picture->source = source;
  return picture;
}

// Appends one triangle primitive; false when its data is unusable.
bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, ModelPart& part) {
  // Strips, fans, lines and points would need other indices than the plain triangle list a part
  // holds.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES) return false;
  // Gives the accessor's index, or -1 for an absent attribute, which ReadFloats turns into an
  // empty vector.
  auto attribute = [&](const char* name) {
    auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
  };
  std::vector<float> positions = ReadFloats(model, attribute("POSITION"), 3);
  std::vector<float> normals = ReadFloats(model, attribute("NORMAL"), 3);
  std::vector<float> uvs = ReadFloats(model, attribute("TEXCOORD_0"), 2);
  std::vector<float> colours = ReadFloats(model, attribute("COLOR_0"), 3);
  size_t count = positions.size() / 3;
  // Positions and normals are required, one normal for each vertex; uvs and colours may be
  // missing.
  if (count == 0 || normals.size() != count * 3) return false;
  std::vector<uint32_t> indices;
  // Without indices the vertices form triangles in file order, so 0, 1, 2 and so on stand in for
  // them.
  if (primitive.indices < 0) {
    for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
  } else {
    indices = ReadIndices(model, primitive.indices);
  }
  if (indices.empty() || indices.size() % 3 != 0) return false;
  // Everything is checked before the first vertex is appended, so a refused primitive leaves the
  // part as the earlier ones made it.
  for (uint32_t index : indices) {
    if (index >= count) return false;
  }
  // Indices count from the primitive's own first vertex. If the part already holds 24 vertices,
  // index 2 of this primitive becomes 26.
  uint32_t base = static_cast<uint32_t>(part.vertices.size());
  for (size_t i = 0; i < count; ++i) {
    ModelVertex v;
    v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    v.normal = {normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
    // The file's v runs from the picture's top row down.
    if (uvs.size() == count * 2) v.uv = {uvs[i * 2], 1 - uvs[i * 2 + 1]};
    // White leaves the other colours unchanged when multiplied. It is also used when the colours
    // are not three floats to a vertex, because ReadFloats then returns nothing.
    v.colour = colours.size() == count * 3 ? Vector3{colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2]}
                                           : Vector3{1, 1, 1};
    part.vertices.push_back(v);
  }
  for (uint32_t index : indices) part.indices.push_back(base + index);
  if (primitive.material >= 0 && primitive.material < static_cast<int>(model.materials.size())) {
    const tinygltf::PbrMetallicRoughness& pbr =
        model.materials[static_cast<size_t>(primitive.material)].pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4) {
      part.baseColour = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                         static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    }
    // A part has a single picture for all its primitives, and the first one found stays.
    if (!part.picture) part.picture = PictureOf(model, pbr.baseColorTexture.index, part.name);
  }
  return true;
}

}  // namespace

// Makes one part for each node that has a mesh, joining the mesh's primitives. Two nodes that
// share a mesh each get a copy under their own name. Node transforms are not applied.
std::optional<ModelFile> ModelFile::Load(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error;
  std::string warning;
  if (!loader.LoadBinaryFromFile(&model, &error, &warning, path)) {
    Log::Error("model " + path + " could not be read: " + (error.empty() ? "unknown error" : error));
    return std::nullopt;
  }
  ModelFile file;
  for (const tinygltf::Node& node : model.nodes) {
    if (node.mesh < 0 || node.mesh >= static_cast<int>(model.meshes.size())) continue;
    ModelPart part;
    part.name = node.name;
    for (const tinygltf::Primitive& primitive : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
      // One bad primitive costs only itself: the rest of the node is still loaded.
      if (!AppendPrimitive(model, primitive, part))
        Log::Warning("model " + path + ": node " + node.name + " has a primitive that cannot be drawn");
    }
    // A node whose primitives were all refused is left out, so each part in the list has at least
    // one triangle.
    if (!part.indices.empty()) file.parts_.push_back(std::move(part));
  }
  if (file.parts_.empty()) {
    Log::Error("model " + path + " has no drawable node");
    return std::nullopt;
  }
  return file;
}

// Returns the first match if names repeat. The pointer leads into this object's vector, so it must
// not outlive the ModelFile.
const ModelPart* ModelFile::Find(const std::string& node) const {
  for (const ModelPart& part : parts_) {
    if (part.name == node) return &part;
  }
  return nullptr;
}

std::string ModelPath(const std::string& name) { return std::string(TF_MODELS_DIR) + "/" + name; }

}  // namespace tf::gl
