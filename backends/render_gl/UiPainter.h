#pragma once
// Paints the widget model with Dear ImGui's draw lists: texts, images with tint and fill, pictures,
// and a plain look for buttons, sliders and text inputs that carry no image of their own. Rects come
// from the 1280 x 720 reference layout and are stretched over the window; text scales with it.

#include <epoxy/gl.h>

#include <future>

#include "backends/render_gl/GlTextures.h"
#include "backends/render_gl/UiFonts.h"
#include "platform/engine.h"

struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace tf {
struct UiItem;
}

namespace tf::gl {

enum class ButtonState;

class UiPainter {
 public:
  // Takes the fonts from `fonts` when they are being baked elsewhere, else bakes them here.
  explicit UiPainter(GlTextures& textures, std::future<UiFonts> fonts = {});
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void Paint(Engine& engine, int width, int height, float deltaSeconds);

 private:
  struct Frame;
  void PaintItem(const Frame& frame, const UiItem& item);
  void PaintImage(const Frame& frame, const UiItem& item);
  void PaintRawImage(const Frame& frame, const UiItem& item);
  void PaintText(const Frame& frame, const UiItem& item);
  void PaintSlider(const Frame& frame, const UiItem& item);
  void PaintInputField(const Frame& frame, const UiItem& item);
  void PaintPlainButton(const Frame& frame, const UiItem& item);
  static bool CoversWindow(const Frame& frame, ImVec2 min, ImVec2 max);
  static void PaintStyledBox(const Frame& frame, ImVec2 min, ImVec2 max, Color face, float alpha, bool raised,
                             ButtonState state);

  GlTextures& textures_;
  UiFonts fonts_;  // outlives the ImGui context that draws with its atlas
};

}  // namespace tf::gl
