#pragma once
// The developer's corner notice: what the stand-ins of the phone services just did (an ad shown,
// a video watched, a notification queued, a score reported, a link opened), drawn over the frame
// in the bottom-right corner for a few seconds each. Only runs that install a services log with
// notices (--dev) have anything to show.

#include "platform/engine.h"

namespace tf::gl {

class DevNotices {
 public:
  // Draws over everything of the frame; nothing when there is nothing to say. Needs the ImGui
  // context and its OpenGL backend that the widget painter set up.
  static void Draw(Engine& engine, int width, int height);
};

}  // namespace tf::gl
