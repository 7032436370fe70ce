// A camera target: its picture is what widgets show; the window backend backs it with a GPU texture.
#include <algorithm>

#include "platform/render.h"
#include "platform/resources.h"

namespace tf {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), picture_(std::make_shared<Picture>()) {
  picture_->width = width_;
  picture_->height = height_;
  picture_->source = "render texture " + std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace tf
