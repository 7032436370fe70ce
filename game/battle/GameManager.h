#pragma once
// The match controller of the battle scene: puts the chosen tank and level into play, dresses the
// arena, counts kills and score, keeps the HUD up to date, runs the in-match ranking, answers the
// HUD's shield and boost, pause and help pages, offers one continue after the tank is destroyed,
// and decides how the level ends (complete or failed, each shown once).

#include <cstdint>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class AudioManager;
class Hud;
class PlayerController;

class GameManager : public Component {
 public:
  // Music numbers of the scene's AudioManager.
  static constexpr int kBattleMusic = 0;
  static constexpr int kLevelCompleteMusic = 1;
  static constexpr int kLevelFailedMusic = 2;
  static constexpr int kWorstRank = 6;
  static constexpr int kScorePerKill = 50;
  static constexpr float kCompletionDelay = 1.5f;
  static constexpr float kContinueOfferDelay = 2.5f;
  static constexpr float kKillNoticeTime = 2.0f;
  static constexpr float kRankingWait = 10.0f;

  Ref<Object> playerCar;
  Ref<Object> hud;
  std::vector<Ref<Object>> playerCars;  // entry number - 1 is the tank with that number
  std::vector<ObjectTemplate> aiCars;   // what replacement enemies are made from
  std::vector<Ref<Object>> levels;      // entry n - 1 is level n's set-up
  std::vector<Ref<Object>> themes;      // entry t - 1 is theme t
  bool isLevelFailed = false;
  bool isLevelComplete = false;
  Ref<Object> levelCompletePage;
  Ref<Object> levelFailedPage;
  Ref<Object> pausePage;
  Ref<Object> killPopUp;
  Ref<Text> countDownTxt;
  int32_t flagCount = 0;
  Ref<AudioManager> audioObject;
  ObjectTemplate Explosionss;
  bool isCaptureFlagMode = false;
  Ref<Camera> Cam;
  Ref<Object> RccHud;
  Ref<Object> RtcHud;
  Ref<Object> ControlHelp;
  Ref<Object> inGameHelp;
  Ref<Object> flagLevelHelp;
  Ref<Object> AmmoOver;
  int32_t playerRank = kWorstRank;
  Ref<Object> GameContinuePopUp;
  Ref<Object> totaledPopUp;
  bool hasShownPreLf = false;

  static GameManager* instance;
  static int32_t killCount;
  static int32_t levelScore;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AiBlastStats();
  void CheckGameStatus();
  void BeforeContinuePopUp();
  void ContinueGamePopUp();
  void CallLfDelay();
  void ContinueGameAfterVideo();
  void ResetPlayer();
  void LCDelay();
  void CallLevelComplete();
  void ShowKill();
  void DisablKillPopUp();
  void ChangeRank();
  void CheckRankingAccordingToLevel();
  void CheckHealthBar();
  void CheckTarget();
  void CheckCaptureFlagMode();
  void CheckFlagTarget();
  void Shield();
  void Boost();
  void PauseGame();
  void ResumeGame();
  void ShowHelp();
  void CloseControlHelp();
  void CloseAllHelps();
  void ShowflagLevelHelp();
  void RetryGame();
  void HomeBtn();
  void SetTheme();
  void SwitchTheme(int currentTheme);
  void ShowMoreGames();

  bool levelEnded() const { return isLevelComplete || isLevelFailed; }
  bool helpShowing() const;
  bool paused() const;
  Hud* HudComponent() const;
  PlayerController* Player() const;
  // The rank the re-ranking gives for a kill count at a level; `roll(a, b)` draws from a to b.
  template <class Roll>
  static int32_t RankFor(int32_t kills, int32_t level, int32_t rank, Roll roll);
  // Draws a whole number from low to high inclusive.
  int32_t RandomRange(int32_t low, int32_t high);

 private:
  void PutChosenTankAndLevelInPlay();
  void ShowControls(bool shown);
  void ShowFailedPage();
  void HoldBattleBehindResult();
  void AnswerBackKey();
  static float SavedVolume();
  Routine RankingSequence();
};

template <class Roll>
int32_t GameManager::RankFor(int32_t kills, int32_t level, int32_t rank, Roll roll) {
  // Three bands, the later overriding the earlier where it assigns: easy levels, all from level 5,
  // and the hard ones from level 11.
  if (level <= 4) rank = kills <= 1 ? roll(4, 6) : 1;
  if (level >= 5) {
    if (kills <= 3) {
      rank = roll(4, 6);
    } else if (kills >= 7 && kills <= 8) {
      rank = roll(3, 4);
    } else if (kills >= 9) {
      rank = 1;
    }
  }
  if (level >= 11) {
    if (kills <= 4) {
      rank = roll(4, 6);
    } else if (kills >= 8 && kills <= 10) {
      rank = roll(3, 4);
    } else if (kills >= 11) {
      rank = 1;
    }
  }
  return rank;
}

}  // namespace tf
