// The battle scene, for now: its three music tracks and a way home.
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneWidgets.h"
#include "game/frontend/AudioManager.h"
#include "game/frontend/PlaceholderPage.h"
#include "platform/engine.h"

namespace tf {

void BuildInGameScene(Engine& engine) {
  Object& root = engine.CreateObject("AudioManager");
  AudioManager& audio = root.AddComponent<AudioManager>();
  audio.musicArray = {&CreateSoundObject("BattleMusic", &root.transform(), "audio/music_battle", true),
                      &CreateSoundObject("LevelCompleteMusic", &root.transform(), "audio/music_level_complete", false),
                      &CreateSoundObject("LevelFailedMusic", &root.transform(), "audio/music_level_failed", false)};
  audio.soundArray = {&CreateSoundObject("ClickSound", &root.transform(), "audio/click", false)};

  Object& canvas = CreateCanvas("InGameCanvas");
  Object& pageObject = CreateUiObject("InGamePage", &canvas.transform(), {0, 0}, {1280, 720});
  PlaceholderPage& page = pageObject.AddComponent<PlaceholderPage>();
  CreateLabel("Title", &pageObject.transform(), {0, 250}, {900, 80}, "Battle arena", 48);
  CreateButton("HomeBtn", &pageObject.transform(), {-560, 300}, {120, 70}, "HOME", Color{0.18f, 0.38f, 0.66f, 1},
               [&page] { page.GoToScene("Menu"); });
}

}  // namespace tf
