#pragma once
// Switches scenery on whenever its page comes on screen: the page controller only switches the
// level-selection view off (for the garage), so the level-selection page brings it back itself.

#include <vector>

#include "platform/engine.h"

namespace tf {

class PageScenery : public Component {
 public:
  std::vector<Ref<Object>> showWithPage;

  void OnEnable() override;
};

}  // namespace tf
