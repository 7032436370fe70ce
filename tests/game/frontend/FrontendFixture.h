#pragma once
// A fresh engine with the menu's class-wide state reset, and small builders for the plain objects
// the menu pages switch: pages, camera rigs, labels and the scene's audio.

#include <string>
#include <vector>

#include "game/frontend/AudioManager.h"
#include "game/frontend/LevelSelectionCamera.h"
#include "game/frontend/LoadCurrentLevel.h"
#include "game/frontend/MenuManager.h"
#include "game/services/ads/AdManager.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/AudioTrack.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class FrontendFixture : public EngineFixture {
 protected:
  // The pages announced to the services object since the log was last cleared, as its log names
  // them ("LvlSelection level 7 score 0").
  static std::vector<std::string> Announced() {
    const std::string mark = "------- RunActions ";
    std::vector<std::string> pages;
    for (const LogLine& line : Log::Lines()) {
      if (line.text.rfind(mark, 0) == 0) pages.push_back(line.text.substr(mark.size()));
    }
    return pages;
  }

  Object& Plain(const std::string& name, bool active = true) {
    Object& object = engine().CreateObject(name);
    object.SetActive(active);
    return object;
  }

  Text& Label(const std::string& name) { return engine().CreateObject(name).AddComponent<Text>(); }

  // The services object of the start-up scene, present but held back from its start-up duties.
  void AddServicesObject() {
    engine().BeginConstruction();
    Object& services = engine().CreateObject("AdManager");
    services.AddComponent<AdManager>().SetEnabled(false);
    engine().EndConstruction();
  }

  // The scene's audio with one music track and the click sound.
  AudioManager& Audio() {
    Object& root = engine().CreateObject("AudioManager");
    AudioManager& audio = root.AddComponent<AudioManager>();
    audio.musicArray = {&CreateAudioTrack(engine(), "MenuMusic", true)};
    audio.soundArray = {&CreateAudioTrack(engine(), "ClickSound", false)};
    return audio;
  }

  int Clicks(AudioManager& audio) { return audio.SoundSource(MenuManager::kClickSound)->playCount(); }
};

}  // namespace tf::testing
