// The menu scene, for now: its music and click sound, a placeholder page that leads to a battle,
// and the settings page.
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/frontend/AudioManager.h"
#include "game/frontend/GameControlSettings.h"
#include "game/frontend/PlaceholderPage.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace tf {
namespace {

constexpr Color kButtonColor{0.18f, 0.38f, 0.66f, 1};
constexpr Color kPanelColor{0.10f, 0.16f, 0.26f, 1};

void BuildAudio(Engine& engine) {
  Object& root = engine.CreateObject("AudioManager");
  AudioManager& audio = root.AddComponent<AudioManager>();
  audio.musicArray = {&CreateSoundObject("MenuMusic", &root.transform(), "audio/music_menu", true)};
  audio.soundArray = {&CreateSoundObject("ClickSound", &root.transform(), "audio/click", false)};
}

Image& CreateVolumeBar(const std::string& name, Transform* parent, Vector2 position) {
  Image& bar = *CreatePanel(name, parent, position, {400, 24}, Color{0.95f, 0.62f, 0.1f, 1}).GetComponent<Image>();
  bar.type = Image::Type::Filled;
  return bar;
}

Object& BuildSettingsPage(Transform* canvas, PlaceholderPage& menu) {
  Object& page = CreatePanel("SettingsPage", canvas, {0, 0}, {700, 460}, kPanelColor);
  CreateLabel("Title", &page.transform(), {0, 180}, {600, 60}, "Settings", 40).bold = true;
  Image& volumeBarFill = CreateVolumeBar("volumeBarFill", &page.transform(), {0, 100});
  Image& fillImage = CreateVolumeBar("fillImage", &page.transform(), {0, 40});
  Object& sliderObject = CreateUiObject("VolumeSlider", &page.transform(), {0, 40}, {400, 40});
  Slider& slider = sliderObject.AddComponent<Slider>();
  GameControlSettings& settings = page.AddComponent<GameControlSettings>();
  settings.fillImage = &fillImage;
  settings.volumeBarFill = &volumeBarFill;
  slider.onValueChanged.AddListener([&settings](float value) { settings.SetVolume(value); });
  CreateButton("SoundBtn", &page.transform(), {0, -60}, {300, 70}, "SOUND ON/OFF", kButtonColor, [&settings, &menu] {
    menu.PlayClick();
    settings.CheckMusicBtn();
  });
  CreateButton("CloseBtn", &page.transform(), {0, -160}, {220, 70}, "CLOSE", kButtonColor, [&page, &menu] {
    menu.PlayClick();
    page.SetActive(false);
  });
  page.SetActive(false);
  return page;
}

}  // namespace

void BuildMenuScene(Engine& engine) {
  BuildAudio(engine);
  Object& canvas = CreateCanvas("MenuCanvas");
  CreateFullScreenImage("Background", &canvas.transform(), Color{0.06f, 0.09f, 0.12f, 1});
  Object& pageObject = CreateUiObject("MenuPage", &canvas.transform(), {0, 0}, {1280, 720});
  PlaceholderPage& menu = pageObject.AddComponent<PlaceholderPage>();
  CreateLabel("Title", &pageObject.transform(), {0, 220}, {800, 100}, "TREADFIRE", 72).bold = true;
  CreateButton("PlayBtn", &pageObject.transform(), {0, 20}, {320, 90}, "PLAY", kButtonColor,
               [&menu] { menu.GoToScene("InGame"); });
  Object& settingsPage = BuildSettingsPage(&canvas.transform(), menu);
  Slider* slider = settingsPage.transform().Find("VolumeSlider")->gameObject().GetComponent<Slider>();
  CreateButton("SettingsBtn", &pageObject.transform(), {0, -100}, {320, 90}, "SETTINGS", kButtonColor,
               [&menu, &settingsPage, slider] {
                 menu.PlayClick();
                 slider->SetValueWithoutNotify(PlayerPrefs::GetFloat("soundKey", 1.0f));
                 settingsPage.SetActive(true);
               });
}

}  // namespace tf
