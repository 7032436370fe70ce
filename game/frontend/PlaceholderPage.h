#pragma once
// Stand-in for the menu and battle pages until they are built: it starts the scene's music and
// moves to another scene through the loading scene with a click sound.

#include <string>

#include "platform/engine.h"

namespace tf {

class PlaceholderPage : public Component {
 public:
  void Start() override;
  // Click sound, then the loading scene towards `sceneName`.
  void GoToScene(const std::string& sceneName);
  void PlayClick();
};

}  // namespace tf
