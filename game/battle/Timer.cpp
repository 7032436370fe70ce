/*
 * Runs the level's time limit as a one-second tick. After a short delay StartTime copies the limit
 * from LevelManager, takes the first second off at once and schedules CountDown to repeat. Each
 * tick lowers the clock, updates the label and, at zero, has GameManager check the result; the
 * ticks are cancelled once GameManager says the level has ended.
 */
#include "game/battle/Timer.h"

#include <cmath>
#include <string>

#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "platform/audio.h"

namespace tf {

void Timer::Start() {
  timerTxt = GetComponent<Text>();
  Invoke(&Timer::StartTime, kStartDelay);
}

void Timer::StartTime() {
  if (LevelManager::instance != nullptr) {
    Minutes = LevelManager::instance->levelMinutes;
    Seconds = LevelManager::instance->levelSeconds;
  }
  CountDown();
  InvokeRepeating(&Timer::CountDown, 1, 1);
}

void Timer::CountDown() {
  // The clock stops where the level ended, so that the result page is not followed by time-up.
  if (GameManager::instance != nullptr && GameManager::instance->levelEnded()) {
    CancelInvoke(&Timer::CountDown);
    return;
  }
  // The minute is borrowed before the subtraction, so 2:00 becomes 1:60 and then shows as 1:59.
  if (Seconds <= 0) {
    Seconds = 60;
    Minutes -= 1;
  }
  if (Minutes >= 0) MinusSeconds();
  if (Minutes == 0 && Seconds <= 10 && timerTxt) timerTxt->color = Color{1, 0, 0, 1};
  GameManager* match = GameManager::instance;
  // Reaching 0:00 holds for one tick: on the next, Seconds becomes 60 and Minutes -1, where both
  // stay.
  if (Minutes <= 0 && Seconds <= 0) {
    Log::Info("Time Up");
    if (match != nullptr) match->CheckGameStatus();
  }
  if (Minutes <= 0 && Seconds <= 9 && match != nullptr && match->countDownTxt) {
    match->countDownTxt->gameObject().SetActive(true);
    match->countDownTxt->text = std::to_string(static_cast<long long>(Seconds));
    if (auto* tick = match->countDownTxt->GetComponent<AudioSource>()) tick->Play();
  }
}

std::string Timer::ClockLabel(float minutes, float seconds) {
  std::string m = std::to_string(static_cast<long long>(minutes));
  std::string s = std::to_string(static_cast<long long>(seconds));
  return seconds < 10 ? m + ":0" + s : m + ":" + s;
}

void Timer::MinusSeconds() {
  Seconds -= 1;
  if (timerTxt) timerTxt->text = ClockLabel(Minutes, Seconds);
}

}  // namespace tf
