// The loading scene: the game's name, a battle tip and a progress bar with a percentage while the
// next scene loads.
#include <array>

#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/startup/Loading.h"
#include "game/state/GameData.h"

namespace tf {
namespace {

constexpr std::array<const char*, 5> kTips{{
    "Rockets are few: a crate drops in a little while after you pick one up.",
    "A shield takes a rocket for you. Keep one for the last enemies.",
    "Boost to close in fast, or to get out of a crossfire.",
    "Cover blocks rockets. Drive round it rather than into it.",
    "The minimap shows crates in yellow and shields in blue.",
}};

}  // namespace

void BuildLoadingScene(Engine&) {
  Object& canvas = CreateCanvas("LoadingCanvas");
  CreateFullScreenImage("Background", &canvas.transform(), Color{0.02f, 0.03f, 0.05f, 1});
  Text& title = CreateLabel("Title", &canvas.transform(), {0, 120}, {800, 120}, "TREADFIRE", 88);
  title.bold = true;
  title.color = Color{0.98f, 0.80f, 0.25f, 1};
  // A different tip for each level chosen, the same one every time for that level.
  size_t tip = static_cast<size_t>(GameData::GetSelectedLevel()) % kTips.size();
  CreateLabel("Tip", &canvas.transform(), {0, 10}, {900, 50}, kTips[tip], 26).color = Color{0.80f, 0.84f, 0.90f, 1};
  Object& root = CreateUiObject("Loading", &canvas.transform(), {0, -200}, {820, 120});
  CreatePanel("BarBack", &root.transform(), {0, 0}, {800, 32}, Color{0.2f, 0.2f, 0.2f, 1});
  Image& bar =
      *CreatePanel("fillBar", &root.transform(), {0, 0}, {800, 32}, Color{0.95f, 0.62f, 0.1f, 1}).GetComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0;
  Text& label = CreateLabel("progressTxt", &root.transform(), {0, 50}, {300, 50}, "0%", 32);
  Loading& loading = root.AddComponent<Loading>();
  loading.fillBar = &bar;
  loading.progressTxt = &label;
}

}  // namespace tf
