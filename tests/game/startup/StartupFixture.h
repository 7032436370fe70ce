#pragma once
// The real game scenes over an in-memory store that can be carried into a second launch, as the
// device keeps the player's data between runs of the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/GameScenes.h"
#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/Loading.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"

namespace tf::testing {

class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartProcess(MakeMemoryPrefsStore()); }
  void TearDown() override { engine_.reset(); }

  Engine& engine() { return *engine_; }
  void Launch() { engine_->LoadSceneNow(kStartupSceneName); }
  // Quits the game and starts it again on the same saved state, without launching yet.
  void Restart() {
    auto saved = PlayerPrefs::Store().Entries();
    engine_.reset();
    auto store = MakeMemoryPrefsStore();
    for (const PrefEntry& e : saved) {
      if (e.kind == PrefKind::Int) store->SetInt(e.key, std::stoi(e.text));
      if (e.kind == PrefKind::Float) store->SetFloat(e.key, std::stof(e.text));
      if (e.kind == PrefKind::String) store->SetString(e.key, e.text);
    }
    StartProcess(std::move(store));
  }
  void Advance(float seconds) { engine_->Advance(seconds); }
  std::string SceneName() const { return engine_->activeScene().name; }
  // Steps frame by frame until the menu scene is in; the game time then, or -1 after `limit` s.
  float MenuOpenedAt(float limit = 30) {
    while (SceneName() != kMenuSceneName) {
      if (Time::time() > limit) return -1;
      engine_->Step();
    }
    return Time::time();
  }
  // An object by name, or by "Root/Child" below a uniquely named root (several pages hold a "PopUp").
  Object& Find(const std::string& path) {
    size_t slash = path.find('/');
    Object* object = engine_->FindObject(path.substr(0, slash), true);
    if (object != nullptr && slash != std::string::npos) {
      Transform* below = object->transform().Find(path.substr(slash + 1));
      object = below ? &below->gameObject() : nullptr;
    }
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
  }
  int LogCount(const std::string& fragment) const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  void StartProcess(std::unique_ptr<PrefsStore> store) {
    // A new process: no class-wide field of the game keeps anything from the last run.
    ResetProcessState();
    ResetGameClassState();
    engine_ = std::make_unique<Engine>();
    engine_->SetPrefs(std::move(store));
    RegisterGameScenes(*engine_);
  }

  std::unique_ptr<Engine> engine_;
};

}  // namespace tf::testing
