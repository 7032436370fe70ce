#pragma once
// The autoplay bot's way through the game outside the battle itself (--autoplay): it claims the
// welcome gift, goes from the main menu to level selection, picks the highest level it has unlocked,
// buys the best tank it can afford in the garage and drives the chosen one into the battle, answers
// the help pages and the continue offer, and takes each result page's way on once the page has paid.
// It presses the same buttons a player would, by their names, one press at a time with a pause
// between presses, and closes any pop-up that comes up over a page. The battle play itself is
// AutoPlayer's; the pilot only keeps a campaign log of what each result page reported and checks
// that the store holds what the page paid.

#include <optional>
#include <string>

#include "app/CampaignLog.h"
#include "game/battle/GameManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class FrontEndPilot : public Component {
 public:
  static constexpr const char* kObjectName = "FrontEndPilot";
  // Real seconds between two presses, so that every page opens and settles as it does for a player.
  static constexpr float kPressInterval = 0.35f;
  // Real seconds a result page stays up before its way on is taken (its pay-out, XP bar and ads run).
  static constexpr float kResultPageTime = 3.0f;

  // Puts the pilot in the running engine, kept across scene loads; the one already there when there is one.
  static FrontEndPilot& Install(Engine& engine);
  static FrontEndPilot* Find(Engine& engine);

  // Stop the run once this level is won (0: play on until the run's time ends).
  int lastLevel = 0;
  // Stop the run, as failed, when a level is lost this many times in a row (0: never).
  int maxTries = 0;

  const CampaignLog& log() const { return log_; }
  // Set when the run stopped on its own: true when the campaign reached lastLevel, false when a
  // level ran out of tries or a result page's pay-out was not in the store.
  std::optional<bool> verdict() const { return verdict_; }

  void Update() override;

 private:
  bool Act();
  bool ClosePopUp();
  bool StartUp();
  bool Menu();
  bool LevelSelection(Object& page);
  bool Garage(Object& page);
  bool Battle();
  bool ResultPage(Object& page, bool complete);
  void RecordResult(bool complete);
  void Stop(bool campaignWon, const std::string& why);
  int TargetLevel() const;
  int BestTankToPlay() const;
  bool Press(Object* page, const char* button);

  CampaignLog log_;
  std::optional<bool> verdict_;
  float sincePress_ = 0;
  // The battle being played: its level, and the coins in the store when it started.
  Ref<GameManager> battle_;
  int battleLevel_ = 0;
  int coinsAtStart_ = 0;
  bool resultRecorded_ = false;
  float resultShownFor_ = 0;
};

}  // namespace tf
