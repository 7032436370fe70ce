// The start-up scene on a fresh data directory, drawn in a real window at 1280x720: the welcome-gift
// page is up and visible, and a mouse click where the claim button is drawn pays the gift into the
// saved store.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "backends/prefs_sqlite/TempDir.h"
#include "backends/render_gl/WindowFixture.h"
#include "content/scenes/GameScenes.h"
#include "platform/ui.h"
#include "runtime/core/ProcessState.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf::testing {
namespace {

std::unique_ptr<PrefsStore> OpenStore(const std::filesystem::path& dir) {
  return SqlitePrefsStore::Open(dir, [](const std::string& line) { Log::Error(line); });
}

std::optional<std::string> StoredText(PrefsStore& store, const std::string& key) {
  for (const PrefEntry& entry : store.Entries()) {
    if (entry.key == key) return entry.text;
  }
  return std::nullopt;
}

class StartupScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display; the _xvfb test runs these under a virtual X server";
    ResetProcessState();
    engine_ = std::make_unique<Engine>();
    engine_->SetPrefs(OpenStore(data_.path()));
    window_ = DesktopWindow::Install(*engine_, WindowOptions{.width = 1280, .height = 720, .vsync = false});
    ASSERT_NE(window_, nullptr);
    RegisterGameScenes(*engine_);
    engine_->LoadSceneNow(kStartupSceneName);
    engine_->Advance(2);  // the page has slid in
  }

  // A widget's rect in window pixels with the origin at the top-left, as SDL and pictures count.
  UiRect WindowRect(const std::string& path) {
    std::string problem;
    Object* object = ScenarioRunner::Resolve(*engine_, path, problem);
    EXPECT_NE(object, nullptr) << problem;
    if (object == nullptr) return {};
    UiRect r = object->GetComponent<RectTransform>()->CanvasRect();
    float sx = static_cast<float>(window_->width()) / Canvas::kReferenceWidth;
    float sy = static_cast<float>(window_->height()) / Canvas::kReferenceHeight;
    return {r.x * sx, static_cast<float>(window_->height()) - (r.y + r.height) * sy, r.width * sx, r.height * sy};
  }

  void MouseClick(Vector2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(at.x);
      event.button.y = static_cast<int>(at.y);
      SDL_PushEvent(&event);
    }
    window_->PumpEvents();
  }

  TempDir data_;
  std::unique_ptr<Engine> engine_;
  DesktopWindow* window_ = nullptr;
};

TEST_F(StartupScreenTest, WelcomeGiftPageIsDrawnOverTheBackground) {
  auto screen = window_->CaptureScreen();
  ASSERT_EQ(screen->width, 1280);
  ASSERT_EQ(screen->height, 720);
  gl::GlRenderer::WritePng(*screen, (std::filesystem::temp_directory_path() / "treadfire-welcome-gift.png").string());
  EXPECT_GT(DistinctColours(*screen), 8u) << "the start-up screen is blank";

  UiRect panel = WindowRect("WelcomeGiftPage/PopUp");
  ASSERT_GT(panel.width, 100);
  // The panel's upper band (its title), against the strip of screen left of the panel.
  auto x0 = static_cast<int>(panel.x), y0 = static_cast<int>(panel.y);
  Pixel inside = MeanColour(*screen, x0 + 10, y0 + 10, static_cast<int>(panel.x + panel.width) - 10,
                            y0 + static_cast<int>(panel.height / 3));
  Pixel outside = MeanColour(*screen, 5, y0, std::max(x0 - 5, 6), static_cast<int>(panel.y + panel.height));
  EXPECT_GT(inside.Distance(outside), 30) << "the welcome-gift panel does not stand out from the background";
}

TEST_F(StartupScreenTest, MouseClickOnTheClaimButtonPaysTheGiftIntoTheStore) {
  ASSERT_EQ(PlayerPrefs::GetString("IsGotWelcomeGift"), "true") << "the page should mark the gift as given on open";
  int32_t coinsBefore = PlayerPrefs::GetInt("totalMoney");
  UiRect claim = WindowRect("WelcomeGiftPage/ClaimBtn");
  MouseClick({claim.x + claim.width / 2, claim.y + claim.height / 2});
  engine_->Step(3);
  EXPECT_GT(PlayerPrefs::GetInt("totalMoney"), coinsBefore);
  std::string problem;
  EXPECT_FALSE(ScenarioRunner::Resolve(*engine_, "WelcomeGiftPage", problem)->activeInHierarchy());

  int32_t coinsAfter = PlayerPrefs::GetInt("totalMoney");
  engine_.reset();  // commits and closes the store
  auto reopened = OpenStore(data_.path());
  EXPECT_EQ(StoredText(*reopened, "totalMoney"), std::to_string(coinsAfter));
  EXPECT_EQ(StoredText(*reopened, "IsGotWelcomeGift"), "true");
}

}  // namespace
}  // namespace tf::testing
