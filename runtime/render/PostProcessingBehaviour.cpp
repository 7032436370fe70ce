// The blur switch: any active post-processing behaviour with depth of field on asks for the blur.
#include "platform/postfx.h"

namespace tf {

bool PostProcessingBehaviour::BlurWanted(const Engine& engine) {
  for (PostProcessingBehaviour* behaviour : engine.FindObjectsOfType<PostProcessingBehaviour>()) {
    if (behaviour->isActiveAndEnabled() && behaviour->profile && behaviour->profile->depthOfField.enabled) return true;
  }
  return false;
}

}  // namespace tf
