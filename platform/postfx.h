#pragma once
// Post-processing of the 3D picture. The game switches the depth-of-field effect on as the blur
// behind its pop-ups; the window backend then blurs and dims the 3D picture under the widgets.
// Headless the switch is only a flag.

#include <memory>

#include "platform/engine.h"

namespace tf {

struct DepthOfFieldModel {
  bool enabled = false;
};

struct PostProcessingProfile {
  DepthOfFieldModel depthOfField;
};

class PostProcessingBehaviour : public Component {
 public:
  std::shared_ptr<PostProcessingProfile> profile = std::make_shared<PostProcessingProfile>();

  // Whether any active behaviour in the engine has its blur on.
  static bool BlurWanted(const Engine& engine);
};

}  // namespace tf
