// Scene-builder helper for objects drawn with a procedural mesh.
#include "platform/render.h"

namespace tf {

Object& CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent) {
  Object& object = Object::Create(name, parent);
  object.AddComponent<MeshRenderer>().mesh = type;
  return object;
}

}  // namespace tf
