/*
 * Fills in the page, saves the level's results, stops the battle music and reports to AdManager,
 * each time the page is switched on. The figures come from LevelResults; levelScore is only shown
 * here and not added to the saved money.
 */
#include "game/progression/LevelFailed.h"

#include <string>

#include "game/frontend/AudioManager.h"
#include "game/progression/LevelResults.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/Loading.h"
#include "platform/audio.h"

namespace tf {

namespace {

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void StopBattleMusic(Engine& engine) {
  auto* audio = engine.FindObjectOfType<AudioManager>();
  // Only entry 0 of musicArray is stopped; with no manager, entry or audio source the page carries
  // on.
  if (audio == nullptr || audio->musicArray.empty() || !audio->musicArray[0]) return;
  if (auto* source = audio->musicArray[0]->GetComponent<AudioSource>()) source->Stop();
}

}  // namespace

void LevelFailed::OnEnable() {
  int32_t level = LevelResults::PlayedLevel();
  Log::Info("------- level failed page, level " + std::to_string(level));
  levelScore = LevelResults::EarnedScore();
  SetLabel(rankTxt, LevelResults::PlaceText(LevelResults::PlayerPlace()));
  SetLabel(scoreTxt, std::to_string(levelScore));
  SetLabel(killTxt, std::to_string(LevelResults::Kills()));
  // This overwrites the level's keys instead of adding to them, so a second enable does not count
  // the kills twice.
  LevelResults::SaveLevelResults(level);
  StopBattleMusic(gameObject().engine());
  if (AdManager::instance != nullptr) AdManager::instance->RunActions(AdManager::PageType::LF, level, 0);
}

// The page can come up while the game stands paused (a refused continue); the new battle must run.
void LevelFailed::ReplayGame() { Loading::LoadUnpaused("InGame"); }

}  // namespace tf
