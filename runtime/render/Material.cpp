// Materials: the main texture's scale is the only named slot the game's scripts touch.
#include "platform/render.h"

namespace tf {

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
  if (name == kMainTexture) mainTextureScale = scale;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
  return name == kMainTexture ? mainTextureScale : Vector2{1, 1};
}

}  // namespace tf
