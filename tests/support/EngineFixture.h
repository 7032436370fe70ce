#pragma once
// A fresh engine for each test, over an in-memory preferences store; time moves only by stepping.

#include <gtest/gtest.h>

#include <memory>

#include "game/GameClassState.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/core/ProcessState.h"

namespace tf::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    ResetGameClassState();
    engine_ = std::make_unique<Engine>();
    engine_->SetPrefs(MakeMemoryPrefsStore());
  }
  void TearDown() override { engine_.reset(); }

  Engine& engine() { return *engine_; }
  // Steps whole frames of 1/60 s until `seconds` of game time have passed.
  void Advance(float seconds) { engine_->Advance(seconds); }
  // Puts a scriptable stand-in in the place of a phone SDK; the engine owns it, the test drives it.
  template <typename Interface, typename Fake>
  Fake& InstallFake() {
    auto fake = std::make_unique<Fake>();
    Fake& ref = *fake;
    engine_->SetService<Interface>(std::move(fake));
    return ref;
  }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace tf::testing
