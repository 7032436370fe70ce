// Widget drawing on Dear ImGui's draw lists.
#include "backends/render_gl/UiPainter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ui.h"
#include "runtime/ui/UiLayout.h"
#include "runtime/ui/UiPointer.h"

namespace tf::gl {

// StateOf picks the value once for each button drawn; ButtonTint turns it into a colour and
// PaintStyledBox into a sunken or standing box.
enum class ButtonState { Normal, Hovered, Pressed, Disabled };

namespace {

// For a full turn, 5 degrees each; a partly filled radial image uses its share of them.
constexpr int kRadialSegments = 72;

// A widget that cannot be used is drawn faded and greyed, one that is held down a little darker,
// one under the mouse a little lighter.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// Alpha stays 1, so a held button darkens without letting the background through.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
// The share of the way to white: a channel of 0.5 becomes 0.5 + 0.5 x 0.12 = 0.56.
constexpr float kHoverLift = 0.12f;

// The game's one look for panels and buttons drawn from a plain colour: rounded corners, a sheen on
// the upper half, a darker rim; buttons stand on a drop shadow and sink into it while held.
constexpr float kCornerRadius = 10;  // reference pixels
constexpr float kSheenAlpha = 0.10f;
// Multiplies the face's channels, so a channel of 0.8 gives a rim of 0.44 and the rim keeps the
// face's hue.
constexpr float kRimDarken = 0.55f;
constexpr float kButtonDrop = 4;  // reference pixels

// Alpha is multiplied too, which is how the disabled tint halves a button's opacity.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Moves each channel towards 1 by a fraction, so a colour within range cannot overshoot, as adding
// a constant could.
Color Lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }
Color Scaled(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The order of the tests sets the priority: a disabled button shows neither press nor hover, and a
// press wins over a hover.
ButtonState StateOf(const Button& button, const UiItem& item, const UiPointer& pointer) {
  if (!button.interactable || !item.groupInteractable) return ButtonState::Disabled;
  if (pointer.pressedObject() == item.object) return ButtonState::Pressed;
  // While any object is held, no other button lights up as the mouse passes over it.
  if (pointer.hoveredObject() == item.object && pointer.pressedObject() == nullptr) return ButtonState::Hovered;
  return ButtonState::Normal;
}

// A button's colour for its state: faded when it cannot be used, darker while held down, lighter
// under the mouse.
Color ButtonTint(Color base, ButtonState state) {
  switch (state) {
    case ButtonState::Disabled:
      return Multiply(base, kDisabledTint);
    case ButtonState::Pressed:
      return Multiply(base, kPressedTint);
    case ButtonState::Hovered:
      return Lighter(base, kHoverLift);
    case ButtonState::Normal:
      break;
  }
  return base;
}

// Light text gets a dark shadow and dark text none, so that a label reads on snow and on night alike.
bool WantsShadow(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f; }

// The item's alpha fades the colour's own: 0.5 under an item at 0.5 gives 0.25.
ImU32 ToImColour(Color c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// Goes through intptr_t to widen the 32-bit id to the size of a pointer. The value is still a
// texture name, never an address to follow.
ImTextureID TextureId(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)); }

// The point where a ray from the centre at `angle` (screen radians, y down) leaves the rect.
ImVec2 EdgePoint(ImVec2 centre, ImVec2 half, float angle) {
  // For half sizes 100 x 50 at 45 degrees, the side is reached after 141 and the bottom after 71.
  // The smaller distance wins, and the point lies 50 right of and 50 below the centre.
  float c = std::cos(angle), s = std::sin(angle);
  // A ray parallel to a side never meets it, so its distance is taken as huge instead of dividing
  // by zero. Sine and cosine are never both near zero, so one real distance remains.
  float tx = std::fabs(c) > 1e-6f ? half.x / std::fabs(c) : FLT_MAX;
  float ty = std::fabs(s) > 1e-6f ? half.y / std::fabs(s) : FLT_MAX;
  float t = std::min(tx, ty);
  return {centre.x + c * t, centre.y + s * t};
}

}  // namespace

// What the paint methods share for a single call of Paint; nothing in it is kept for the next
// frame.
struct UiPainter::Frame {
  ImDrawList* list;
  int width;
  int height;
  // The smaller of the two window-to-reference ratios, so text and trim fit in both directions and
  // keep their shape.
  float textScale;
  UiPointer* pointer;

  // A length in reference pixels as window pixels.
  float Scale(float reference) const { return reference * textScale; }

  // A canvas rect as window pixels with ImGui's top-left origin.
  void ToScreen(const UiRect& r, ImVec2& min, ImVec2& max) const {
    // Each axis has its own scale, so rects stretch with the window while lengths from Scale do
    // not.
    float sx = static_cast<float>(width) / Canvas::kReferenceWidth;
    float sy = static_cast<float>(height) / Canvas::kReferenceHeight;
    // Canvas y grows upwards and ImGui's downwards, so the rect's top edge becomes min.y. In a
    // window 400 high with sy 0.5, a rect at y 100 and 40 high spans 330 to 350.
    min = {r.x * sx, static_cast<float>(height) - (r.y + r.height) * sy};
    max = {(r.x + r.width) * sx, static_cast<float>(height) - r.y * sy};
  }
};

// Waits here for the baking thread if it is still at work. A future without a state makes the
// constructor bake the fonts itself. An OpenGL context must be current for the backend's set-up.
UiPainter::UiPainter(GlTextures& textures, std::future<UiFonts> fonts)
    : textures_(textures), fonts_(fonts.valid() ? fonts.get() : UiFonts::Bake()) {
  IMGUI_CHECKVERSION();
  // Baking may have run on another thread, so its warning is carried in the result and logged only
  // here.
  if (!fonts_.warning.empty()) Log::Warning(fonts_.warning);
  // A context given an atlas shares it and does not free it; fonts_ remains the owner and has to
  // outlive the context.
  ImGui::CreateContext(fonts_.atlas.get());
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiPainter::~UiPainter() {
  // The backend keeps its state in the context, so it must shut down first. The atlas goes last,
  // with the members, after this body has run.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

// Runs a whole ImGui frame, but only for its draw list: the widgets are drawn by the methods
// below, not by ImGui's own. The result goes to the framebuffer bound at the call.
void UiPainter::Paint(Engine& engine, int width, int height, float deltaSeconds) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui insists on a time step above zero, which two frames at the same clock reading would not
  // give.
  io.DeltaTime = std::max(deltaSeconds, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  Frame frame{ImGui::GetBackgroundDrawList(), width, height,
              std::min(static_cast<float>(width) / Canvas::kReferenceWidth,
                       static_cast<float>(height) / Canvas::kReferenceHeight),
              &UiPointer::Of(engine)};
  // Items are painted in the order Collect returns them, so a later one covers an earlier one.
  for (const UiItem& item : UiLayout::Collect(engine)) PaintItem(frame, item);
  // Closes the draw lists; GetDrawData has nothing valid for this frame before it.
  ImGui::Render();
  glViewport(0, 0, width, height);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// One object may carry several widgets, drawn from back to front with text last so that a label
// lies on its button. A button with an Image is drawn by PaintImage, which tints it for its state;
// only a button without one gets the plain box.
void UiPainter::PaintItem(const Frame& frame, const UiItem& item) {
  Object& object = *item.object;
  if (object.GetComponent<Image>() != nullptr) {
    PaintImage(frame, item);
  } else if (object.GetComponent<Button>() != nullptr) {
    PaintPlainButton(frame, item);
  }
  if (object.GetComponent<RawImage>() != nullptr) PaintRawImage(frame, item);
  if (object.GetComponent<Slider>() != nullptr) PaintSlider(frame, item);
  if (object.GetComponent<InputField>() != nullptr) PaintInputField(frame, item);
  if (object.GetComponent<Text>() != nullptr) PaintText(frame, item);
}

void UiPainter::PaintImage(const Frame& frame, const UiItem& item) {
  const Image& image = *item.object->GetComponent<Image>();
  if (!image.enabled()) return;
  Color tint = image.color;
  const Button* button = item.object->GetComponent<Button>();
  ButtonState state = button ? StateOf(*button, item, *frame.pointer) : ButtonState::Normal;
  if (button) tint = ButtonTint(tint, state);
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  // A plain colour gets the styled look unless it fills the window: a full-screen fade or backdrop
  // would otherwise show rounded corners, a rim and a sheen.
  if (!image.sprite && image.type == Image::Type::Simple && !CoversWindow(frame, min, max)) {
    PaintStyledBox(frame, min, max, tint, item.alpha, button != nullptr, state);
    return;
  }
  ImU32 colour = ToImColour(tint, item.alpha);
  // Without a sprite this is the white texture, so the tint alone gives the colour.
  ImTextureID texture = TextureId(textures_.Lookup(image.sprite));
  // The fill amount counts only for the Filled type; the others are drawn whole whatever it says.
  float fill = image.type == Image::Type::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  if (image.type != Image::Type::Filled || fill >= 1) {
    frame.list->AddImage(texture, min, max, {0, 0}, {1, 1}, colour);
  } else if (image.fillMethod == Image::FillMethod::Horizontal) {
    // Rect and texture are cut by the same share, so the picture is uncovered and not squeezed. At
    // 0.25, an image 200 wide draws 50 pixels with u from 0 to 0.25.
    frame.list->AddImage(texture, min, {min.x + (max.x - min.x) * fill, max.y}, {0, 0}, {fill, 1}, colour);
  } else if (image.fillMethod == Image::FillMethod::Vertical) {
    // Grows from the bottom: max.y stays put while the top edge and the first v move. At 0.25 the
    // lowest quarter shows, v from 0.75 to 1.
    frame.list->AddImage(texture, {min.x, max.y - (max.y - min.y) * fill}, max, {0, 1 - fill}, {1, 1}, colour);
  } else {
    // Radial: a fan from the centre, starting at the bottom and turning clockwise.
    ImVec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
    ImVec2 half{(max.x - min.x) / 2, (max.y - min.y) / 2};
    auto uv = [&](ImVec2 p) {
      // A rect without width or height would divide by zero, so the middle of the texture stands
      // in.
      return ImVec2{half.x > 0 ? (p.x - min.x) / (max.x - min.x) : 0.5f,
                    half.y > 0 ? (p.y - min.y) / (max.y - min.y) : 0.5f};
    };
    // A fill of 0.25 takes 18 segments and 0.01 takes the minimum of 2, so the steps stay at about
    // 5 degrees or less.
    int segments = std::max(2, static_cast<int>(std::ceil(kRadialSegments * fill)));
    // With y pointing down, a quarter turn is straight down, and growing angles go on to the left
    // side, which is clockwise on the screen.
    const float start = Mathf::PI / 2;
    frame.list->PushTextureID(texture);
    // The three PrimVtx calls of each pass write one vertex and one index apiece without checking
    // for room, so the reserve must match the loop exactly.
    frame.list->PrimReserve(segments * 3, segments * 3);
    for (int i = 0; i < segments; ++i) {
      float a0 = start + 2 * Mathf::PI * fill * static_cast<float>(i) / static_cast<float>(segments);
      float a1 = start + 2 * Mathf::PI * fill * static_cast<float>(i + 1) / static_cast<float>(segments);
      ImVec2 p0 = EdgePoint(centre, half, a0), p1 = EdgePoint(centre, half, a1);
      frame.list->PrimVtx(centre, uv(centre), colour);
      frame.list->PrimVtx(p0, uv(p0), colour);
      frame.list->PrimVtx(p1, uv(p1), colour);
    }
    // Pairs with the push above; otherwise the shapes that follow in the same list would sample
    // this image.
    frame.list->PopTextureID();
  }
}

void UiPainter::PaintRawImage(const Frame& frame, const UiItem& item) {
  const RawImage& raw = *item.object->GetComponent<RawImage>();
  if (!raw.enabled()) return;
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  bool flipped = false;
  ImTextureID texture = TextureId(textures_.Lookup(raw.texture, &flipped));
  // Render textures keep OpenGL's bottom-first rows.
  ImVec2 uv0 = flipped ? ImVec2{0, 1} : ImVec2{0, 0};
  // Swapping the v ends turns the rows over, so a camera's picture stands upright and an uploaded
  // one stays as it is.
  ImVec2 uv1 = flipped ? ImVec2{1, 0} : ImVec2{1, 1};
  frame.list->AddImage(texture, min, max, uv0, uv1, ToImColour(raw.color, item.alpha));
}

// Works in two passes: the text is first cut into lines with their widths, because the block's
// height and each line's place depend on them, and then drawn line by line.
void UiPainter::PaintText(const Frame& frame, const UiItem& item) {
  const Text& text = *item.object->GetComponent<Text>();
  if (!text.enabled() || text.text.empty()) return;
  ImFont* font = text.bold ? fonts_.bold : fonts_.regular;
  // Font sizes are in reference pixels; anything below 1 counts as 1, so the scale is never zero.
  float size = static_cast<float>(std::max(text.fontSize, 1)) * frame.textScale;
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  float wrapWidth = std::max(max.x - min.x, 1.0f);

  // Lines broken at the rect's width, as the widget wraps its text.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<Line> lines;
  const char* cursor = text.text.c_str();
  const char* textEnd = cursor + text.text.size();
  // The wrapping call takes a factor on the baked size, not a size in pixels: 32 pixels from a
  // font baked at 64 is 0.5.
  float fontScale = size / font->FontSize;
  while (cursor < textEnd) {
    const char* newline = std::find(cursor, textEnd, '\n');
    const char* wrap = font->CalcWordWrapPositionA(fontScale, cursor, newline, wrapWidth);
    // Makes sure the loop moves on when not even one character fits. On an empty line newline
    // equals cursor, so the line gets no length and the line break is stepped over below.
    if (wrap <= cursor) wrap = std::min(cursor + 1, newline);
    const char* lineEnd = std::min(wrap, newline);
    float lineWidth = font->CalcTextSizeA(size, FLT_MAX, 0, cursor, lineEnd).x;
    lines.push_back({cursor, lineEnd, lineWidth});
    cursor = lineEnd;
    // Past a line break the cursor lies beyond newline, so the loop below skips no spaces and an
    // indent is kept. Only spaces at a wrap are dropped.
    if (cursor < textEnd && *cursor == '\n') ++cursor;
    while (cursor < newline && *cursor == ' ') ++cursor;
  }
  float blockHeight = size * static_cast<float>(lines.size());
  // The alignments are numbered row by row: 5 gives column 2 and row 1, which is middle right.
  int anchor = static_cast<int>(text.alignment);
  int column = anchor % 3;  // left, centre, right
  int row = anchor / 3;     // upper, middle, lower
  float y = row == 0 ? min.y : (row == 1 ? (min.y + max.y - blockHeight) / 2 : max.y - blockHeight);
  ImU32 colour = ToImColour(text.color, item.alpha);
  bool shadow = WantsShadow(text.color);
  // Follows the text's own alpha, so a fading label does not leave its shadow behind.
  ImU32 shadowColour = ToImColour({0, 0, 0, 0.55f * text.color.a}, item.alpha);
  // Grows with the text, about 2 pixels at size 36, and never falls below one, where it would hide
  // under the letters.
  float offset = std::max(1.0f, size * 0.06f);
  for (const Line& line : lines) {
    float x = column == 0 ? min.x : (column == 1 ? (min.x + max.x - line.width) / 2 : max.x - line.width);
    // The shadow goes first, so that the text covers it where they overlap.
    if (shadow) frame.list->AddText(font, size, {x + offset, y + offset}, shadowColour, line.begin, line.end);
    frame.list->AddText(font, size, {x, y}, colour, line.begin, line.end);
    y += size;
  }
}

void UiPainter::PaintSlider(const Frame& frame, const UiItem& item) {
  const Slider& slider = *item.object->GetComponent<Slider>();
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  float range = slider.maxValue - slider.minValue;
  // Equal ends would divide by zero, so the knob then rests at the left. Swapped ends still work:
  // from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  float t = range != 0 ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
  float midY = (min.y + max.y) / 2;
  // Half the track's thickness: a slider 40 high gets a track of 12 pixels and, below, a knob of
  // radius 16.
  float trackHalf = std::max((max.y - min.y) * 0.15f, 2.0f);
  float knobX = min.x + (max.x - min.x) * t;
  float alpha = item.alpha * (slider.interactable && item.groupInteractable ? 1.0f : 0.5f);
  frame.list->AddRectFilled({min.x, midY - trackHalf}, {max.x, midY + trackHalf},
                            ToImColour({0.32f, 0.34f, 0.40f, 1}, alpha), trackHalf);
  // Drawn over the full track up to the knob's centre; the knob comes last and hides the rounded
  // end.
  frame.list->AddRectFilled({min.x, midY - trackHalf}, {knobX, midY + trackHalf},
                            ToImColour({0.95f, 0.7f, 0.2f, 1}, alpha), trackHalf);
  frame.list->AddCircleFilled({knobX, midY}, std::max((max.y - min.y) * 0.4f, 4.0f), ToImColour(Color::white(), alpha));
}

void UiPainter::PaintInputField(const Frame& frame, const UiItem& item) {
  const InputField& field = *item.object->GetComponent<InputField>();
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  bool focused = frame.pointer->focusedField() == &field;
  // An Image on the same object was already painted by PaintItem and serves as the background;
  // filling here would cover it.
  if (item.object->GetComponent<Image>() == nullptr) {
    frame.list->AddRectFilled(min, max, ToImColour({0.96f, 0.96f, 0.96f, 1}, item.alpha), 4);
  }
  if (focused) frame.list->AddRect(min, max, ToImColour({0.95f, 0.7f, 0.2f, 1}, item.alpha), 4, 0, 2);
  // Text follows the field's height: 40 pixels give a size of 22 and a margin of 8.8. The upper
  // limit keeps tall fields from getting huge letters.
  float size = std::clamp((max.y - min.y) * 0.55f, 8.0f, 48.0f * frame.textScale);
  float pad = size * 0.4f;
  ImVec2 at{min.x + pad, (min.y + max.y - size) / 2};
  // The text is one unwrapped line, so a long entry is cut at the field's edge instead of running
  // over its neighbours.
  frame.list->PushClipRect(min, max, true);
  frame.list->AddText(fonts_.regular, size, at, ToImColour({0.1f, 0.1f, 0.12f, 1}, item.alpha), field.text().c_str());
  if (focused) {
    // The caret stands after the last character, found by measuring the whole text at the size it
    // was drawn in.
    float caretX = at.x + fonts_.regular->CalcTextSizeA(size, FLT_MAX, 0, field.text().c_str()).x + 1;
    frame.list->AddLine({caretX, at.y}, {caretX, at.y + size}, ToImColour({0.1f, 0.1f, 0.12f, 1}, item.alpha), 2);
  }
  frame.list->PopClipRect();
}

// Stands in for a missing Image with a light grey face, tinted and shaped like any other button.
void UiPainter::PaintPlainButton(const Frame& frame, const UiItem& item) {
  const Button& button = *item.object->GetComponent<Button>();
  ButtonState state = StateOf(button, item, *frame.pointer);
  ImVec2 min, max;
  frame.ToScreen(item.rect, min, max);
  PaintStyledBox(frame, min, max, ButtonTint({0.85f, 0.85f, 0.88f, 1}, state), item.alpha, true, state);
}

// Half a pixel of slack on each side absorbs the rounding of the scaled canvas coordinates.
bool UiPainter::CoversWindow(const Frame& frame, ImVec2 min, ImVec2 max) {
  return min.x <= 0.5f && min.y <= 0.5f && max.x >= static_cast<float>(frame.width) - 0.5f &&
         max.y >= static_cast<float>(frame.height) - 0.5f;
}

// Layers are laid from back to front: drop shadow, face, sheen, rim. Each takes its opacity from
// the face, so a faded box fades as a whole.
void UiPainter::PaintStyledBox(const Frame& frame, ImVec2 min, ImVec2 max, Color face, float alpha, bool raised,
                               ButtonState state) {
  float w = max.x - min.x, h = max.y - min.y;
  if (w <= 0 || h <= 0) return;
  // At most a quarter of the shorter side, so a box 20 high gets a radius of 5 at most and keeps
  // some straight edge.
  float radius = std::min({frame.Scale(kCornerRadius), w * 0.25f, h * 0.25f});
  // Small pieces (bars, markers, slivers) keep square corners and no trim: they would only blur.
  bool small = w < frame.Scale(24) || h < frame.Scale(16);
  if (small) {
    frame.list->AddRectFilled(min, max, ToImColour(face, alpha));
    return;
  }
  if (raised) {
    float drop = frame.Scale(kButtonDrop);
    bool pressed = state == ButtonState::Pressed;
    // Uses the box's place before it is moved for a press, so the shadow stays still while the
    // button sinks.
    frame.list->AddRectFilled({min.x, min.y + drop}, {max.x, max.y + drop},
                              ToImColour({0, 0, 0, 0.35f * face.a}, alpha), radius);
    if (pressed) {
      // Both edges move together, so h still holds. At scale 1 the box sinks 3 of the 4 pixels and
      // a thin line of shadow stays in view.
      min.y += drop * 0.75f;
      max.y += drop * 0.75f;
    }
  }
  frame.list->AddRectFilled(min, max, ToImColour(face, alpha), radius);
  float mid = min.y + h * 0.5f;
  // Panels get half the sheen of buttons: a large pale half reads as a split, not as a light.
  float sheen = raised ? kSheenAlpha : kSheenAlpha * 0.5f;
  // Only the top corners are rounded: the lower edge runs across the middle of the face and has to
  // be straight.
  frame.list->AddRectFilled(min, {max.x, mid}, ToImColour({1, 1, 1, sheen * face.a}, alpha), radius,
                            ImDrawFlags_RoundCornersTop);
  Color rim = Scaled(face, kRimDarken);
  // Slightly more opaque than the face, so that the outline of a translucent panel stays visible.
  rim.a = std::min(1.0f, face.a + 0.1f);
  // Drawn last to cover the edges of face and sheen, and at least one pixel wide so that it does
  // not fade away in small windows.
  frame.list->AddRect(min, max, ToImColour(rim, alpha), radius, 0, std::max(1.0f, frame.Scale(1.5f)));
}

}  // namespace tf::gl
