/*
 * Draws the services log's current notices as lines of text in a filled box, under a fixed
 * heading, and does nothing without a log or notices. The box is measured first, then anchored by
 * its bottom-right corner, so it grows up and left. It opens and renders an ImGui frame, so no
 * other may be open when it runs.
 */
#include "backends/render_gl/DevNotices.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services_log.h"

namespace tf::gl {
namespace {

constexpr float kTextSize = 15.0f;
constexpr float kPadding = 8.0f;
constexpr float kMargin = 12.0f;
constexpr ImU32 kBackground = IM_COL32(10, 12, 16, 200);
constexpr ImU32 kHeading = IM_COL32(255, 200, 80, 255);
constexpr ImU32 kText = IM_COL32(235, 235, 235, 255);

}  // namespace

void DevNotices::Draw(Engine& engine, int width, int height) {
  ServicesLog* log = engine.Service<ServicesLog>();
  if (log == nullptr) return;
  std::vector<std::string> lines = log->Notices();
  if (lines.empty()) return;
  // Added after the empty check, so the heading never shows alone; index 0 later selects its
  // colour.
  lines.insert(lines.begin(), "desktop stand-ins");

  // A pass of its own after the widgets' frame, so the painter's frame stays untouched.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  float wide = 0;
  for (const std::string& line : lines) {
    wide = std::max(wide, font->CalcTextSizeA(kTextSize, 1e9f, 0, line.c_str()).x);
  }
  float lineHeight = kTextSize + 3.0f;
  float boxWidth = std::min(wide + 2 * kPadding, static_cast<float>(width) - 2 * kMargin);
  float boxHeight = lineHeight * static_cast<float>(lines.size()) + 2 * kPadding;
  // In an 800x600 window, three lines give a height of 3 * 18 + 16 = 70, so the box spans y 518 to
  // 588.
  ImVec2 max(static_cast<float>(width) - kMargin, static_cast<float>(height) - kMargin);
  ImVec2 min(max.x - boxWidth, max.y - boxHeight);
  draw->AddRectFilled(min, max, kBackground, 4.0f);
  ImVec4 clip(min.x, min.y, max.x, max.y);
  for (size_t i = 0; i < lines.size(); i++) {
    ImVec2 at(min.x + kPadding, min.y + kPadding + lineHeight * static_cast<float>(i));
    draw->AddText(font, kTextSize, at, i == 0 ? kHeading : kText, lines[i].c_str(), nullptr, 0, &clip);
  }
  ImGui::Render();
  glViewport(0, 0, width, height);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace tf::gl
