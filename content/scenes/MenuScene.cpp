// The menu scene: its music and click sound, the 3D views behind the pages, and the four pages run
// by the page controller (main menu, settings, level selection, garage).
#include "content/scenes/MenuParts.h"
#include "content/scenes/PopUpPages.h"
#include "content/scenes/RewardPages.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "content/tuning/TankRecords.h"
#include "game/frontend/AudioManager.h"
#include "game/frontend/GameControlSettings.h"
#include "game/frontend/MenuManager.h"
#include "game/state/GameData.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Returns the component so that BuildMenuScene can hand it to the page controller. The music is
// created with a last argument of true and the click with false, as the battle scene does for its
// looping track and its one-off sounds.
AudioManager& BuildAudio(Engine& engine) {
  Object& root = engine.CreateObject("AudioManager");
  AudioManager& audio = root.AddComponent<AudioManager>();
  audio.musicArray = {&CreateSoundObject("MenuMusic", &root.transform(), "audio/music_menu", true)};
  audio.soundArray = {&CreateSoundObject("ClickSound", &root.transform(), "audio/click", false)};
  return audio;
}

// The slider belongs to the settings page, so that page has to be built first. The SETTINGS
// handler keeps a reference to it for as long as this page's button exists.
Object& BuildMainMenuPage(Transform* canvas, MenuManager& menu, Slider& volume) {
  Object& page = CreateUiObject("MainMenuPage", canvas, {0, 0}, {1280, 720});
  Transform* t = &page.transform();
  Text& title = CreateLabel("Title", t, {-330, 250}, {560, 110}, "TREADFIRE", 80);
  title.bold = true;
  title.color = kMenuGold;
  CreateLabel("Subtitle", t, {-330, 175}, {560, 40}, "Twenty arenas. One tank. No retreat.", 26);
  CreateButton("PlayBtn", t, {-420, 60}, {360, 96}, "PLAY", Color{0.20f, 0.55f, 0.25f, 1},
               [&menu] { menu.ShowLevelSelection(); });
  // The volume control opens at the stored volume each time the settings are shown.
  CreateButton("SettingsBtn", t, {-420, -60}, {360, 80}, "SETTINGS", kMenuButtonColor, [&menu, &volume] {
    // Setting the value without notifying keeps the slider's listener from running, so merely
    // opening the page does not count as a volume change. With nothing stored yet, the slider
    // opens at full volume, 1.0.
    volume.SetValueWithoutNotify(PlayerPrefs::GetFloat(GameData::soundKey, 1.0f));
    menu.ShowSettings();
  });
  CreateButton("LeaderboardBtn", t, {-510, -170}, {180, 70}, "SCORES", kMenuButtonColor, [&menu] { menu.ShowLb(); });
  CreateButton("AchievementsBtn", t, {-330, -170}, {170, 70}, "AWARDS", kMenuButtonColor, [&menu] { menu.ShowAch(); });
  CreateButton("MoreGamesBtn", t, {-420, -270}, {360, 70}, "MORE GAMES", kMenuBackColor,
               [&menu] { menu.ShowMoreGames(); });
  CreateCoinBalance("MenuCoins", t, {80, -300});
  return page;
}

// Makes a bar that can be filled in part and lets clicks through, so it does not get in the way of
// the slider laid over it. How far it is filled is left to whoever receives the image.
Image& CreateVolumeBar(const std::string& name, Transform* parent, Vector2 position, Color color) {
  Image& bar = *CreatePanel(name, parent, position, {400, 24}, color).GetComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.raycastTarget = false;
  return bar;
}

constexpr Color kSoundOnColor{0.20f, 0.55f, 0.25f, 1};
constexpr Color kSoundOffColor{0.45f, 0.20f, 0.18f, 1};

// The switch says what the sound is now, in words and colour.
void ShowSoundState(Button& button) {
  // The stored key is inverted from what one might expect: 0 means the sound is on, any other
  // value means off. The state is read afresh on each call, so call this after a change, not
  // before.
  bool on = GameData::GetSoundKey() == 0;
  if (auto* label = button.transform().Find("Label"))
    label->gameObject().GetComponent<Text>()->text = on ? "SOUND: ON" : "SOUND: OFF";
  // The label and face are looked up each time, and a button without one of them simply skips that
  // part.
  if (auto* face = button.GetComponent<Image>()) face->color = on ? kSoundOnColor : kSoundOffColor;
}

// The names "SettingsPanel" and "VolumeSlider" are part of a lookup path in BuildMenuScene; rename
// them in both places.
Object& BuildSettingsPage(Transform* canvas, MenuManager& menu) {
  Object& page = CreateUiObject("SettingsPage", canvas, {0, 0}, {1280, 720});
  Object& panel = CreatePanel("SettingsPanel", &page.transform(), {0, 0}, {700, 460}, kMenuPanelColor);
  Transform* t = &panel.transform();
  CreateLabel("Title", t, {0, 180}, {600, 60}, "Settings", 40).bold = true;
  CreateLabel("VolumeLabel", t, {0, 90}, {400, 36}, "Volume", 26);
  // One bar: the level stored when the page opened lies under the slider's own track, so only the
  // slider's level is ever seen.
  Image& volumeBarFill = CreateVolumeBar("volumeBarFill", t, {0, 40}, Color{0.32f, 0.34f, 0.40f, 1});
  Image& fillImage = CreateVolumeBar("fillImage", t, {0, 40}, Color{0.95f, 0.62f, 0.1f, 1});
  // The slider shares the bars' centre and width, but is 40 high against their 24, so it reaches 8
  // units beyond them above and below.
  Object& sliderObject = CreateUiObject("VolumeSlider", t, {0, 40}, {400, 40});
  Slider& slider = sliderObject.AddComponent<Slider>();
  GameControlSettings& settings = panel.AddComponent<GameControlSettings>();
  settings.fillImage = &fillImage;
  settings.volumeBarFill = &volumeBarFill;
  slider.onValueChanged.AddListener([&settings](float value) { settings.SetVolume(value); });
  // The button is created without a handler because its handler needs a reference to the button
  // itself, which exists only once this call has returned.
  Button& sound = CreateButton("SoundBtn", t, {0, -60}, {300, 70}, "SOUND: ON", kSoundOnColor, nullptr);
  sound.onClick.AddListener([&settings, &sound] {
    // The click is requested while the old sound state still holds. The label is refreshed last,
    // since it shows whatever state is stored at that moment.
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySound(MenuManager::kClickSound);
    settings.CheckMusicBtn();
    ShowSoundState(sound);
  });
  // The button was created reading "SOUND: ON"; this first call makes it match the stored setting
  // before anyone sees it.
  ShowSoundState(sound);
  CreateButton("CloseBtn", t, {0, -160}, {220, 70}, "CLOSE", kMenuBackColor, [&menu] { menu.ShowMenu(); });
  return page;
}

}  // namespace

void BuildMenuScene(Engine& engine) {
  AudioManager& audio = BuildAudio(engine);
  // One list feeds both the display tanks and the garage page, which pairs them by index. It must
  // not be empty, because the main menu's view shows its first tank.
  std::vector<TankRecord> tanks = TankRecords::Load();
  MenuViews views = BuildMenuViews(tanks);

  Object& managerObject = engine.CreateObject("MenuManager");
  MenuManager& menu = managerObject.AddComponent<MenuManager>();
  Object& canvas = CreateCanvas("MenuCanvas");
  Transform* c = &canvas.transform();
  Object& settings = BuildSettingsPage(c, menu);
  // The path is followed from the settings page down to the slider, and the result is used
  // unchecked, so both names must match those given in BuildSettingsPage.
  Slider& volume = *settings.transform().Find("SettingsPanel/VolumeSlider")->gameObject().GetComponent<Slider>();
  Object& mainMenu = BuildMainMenuPage(c, menu, volume);
  BuildMainMenuRewards(mainMenu);
  // Built after the rating and social buttons, so the prestige pop-up's dimming covers them too.
  BuildMenuXpPage(&mainMenu.transform());
  // The positions are main menu 0, settings 1, level selection 2 and garage 3. A braced list is
  // evaluated left to right, so the level-selection page is also created before the garage page.
  menu.allPages = {&mainMenu, &settings, &BuildLevelSelectionPage(c, views, menu),
                   &BuildGaragePage(c, views, tanks, menu)};
  // Pages are hidden only after all of them are built; which one appears first is up to the page
  // controller.
  for (const Ref<Object>& page : menu.allPages) page->SetActive(false);
  menu.menuCamera = views.menuCamera;
  menu.garageCamera = views.garageCamera;
  menu.levelSelectionCamera = views.levelSelectionCamera;
  menu.menuSet = views.menuSet;
  menu.levelSelectionIcons = views.levelSelectionIcons;
  menu.audioObject = &audio;
  BuildMenuPopUps(engine);
}

}  // namespace tf
