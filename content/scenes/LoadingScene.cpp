// The loading scene: a progress bar and a percentage while the next scene loads.
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/startup/Loading.h"

namespace tf {

void BuildLoadingScene(Engine&) {
  Object& canvas = CreateCanvas("LoadingCanvas");
  CreateFullScreenImage("Background", &canvas.transform(), Color{0.02f, 0.03f, 0.05f, 1});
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
