#pragma once
// The configuration reader: downloads the common and category documents at start-up.
// Stand-in: it downloads nothing yet; it only carries the step that follows the arrival of the
// menu-ad picture, which the start-up sequence depends on.

#include <memory>

#include "platform/engine.h"

namespace tf {

struct Picture;

class XMLReader : public Component {
 public:
  static XMLReader* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Keeps the picture for the run and, once the welcome gift is out of the way, opens the menu now.
  void MenuAdPictureArrived(std::shared_ptr<Picture> picture);
};

}  // namespace tf
