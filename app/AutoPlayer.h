#pragma once
// The autoplay bot of the game binary (--autoplay, scenario `autoplay on`): in a battle it takes the
// player's tank through the same inputs the keyboard feeds (throttle, steer, fire) and plays it like
// a player would: it drives towards the nearest live enemy, swings the hull until the crosshair sits
// on it, fires when the gun is loaded, and fetches a rocket crate when it runs dry or one lies close
// to its way. It never touches the game's rules; it only supplies inputs. Headless runs and the
// whole-level benchmark use it to play levels to the end.

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/tank_controller.h"

namespace tf {

class AiController;

class AutoPlayer : public Component {
 public:
  // Name of the object that carries the bot across scene loads.
  static constexpr const char* kObjectName = "AutoPlayer";

  // The gun shoots through the centre of the follow camera's view, which meets an enemy hull only
  // between about 36 and 52 units ahead (nearer, it passes over the hull; farther, it meets the
  // ground first). The bot holds its target at kEngageRange, easing in over kRangeSlack.
  static constexpr float kEngageFar = 50;
  static constexpr float kEngageRange = 43;
  static constexpr float kRangeSlack = 4;
  // Squared up and loaded for this long with the crosshair still off the target (something low in
  // the way, or the target at the edge of the reach), it tries the other end of the reach.
  static constexpr float kStandOffTime = 2;
  static constexpr float kRangeShift = 5;
  // Heading error (degrees) at which the steering is full, and beyond which it stops to turn.
  static constexpr float kFullSteerAngle = 25;
  static constexpr float kTurnInPlaceAngle = 70;
  // A rocket crate is worth this much extra driving while the gun still has rockets.
  static constexpr float kCrateDetour = 18;
  // Seconds between looks round for the nearest enemy and crates (the driving itself goes every frame).
  static constexpr float kThinkInterval = 0.1f;
  // Seconds between fresh paths over the navigation mesh, and how near a corner counts as reached.
  static constexpr float kRepathInterval = 0.5f;
  static constexpr float kCornerReach = 3;
  // Pressing on but going nowhere for this long means it is wedged: it backs off for a moment.
  static constexpr float kStuckSpeed = 0.6f;
  static constexpr float kStuckTime = 1.5f;
  static constexpr float kBackOffTime = 1.0f;

  // Puts the bot in the running engine, kept across scene loads; the one already there when there is one.
  static AutoPlayer& Install(Engine& engine);
  // Takes the bot out and gives the tank back to the keyboard.
  static void Uninstall(Engine& engine);
  static AutoPlayer* Find(Engine& engine);

  // Seconds of battle it has driven, and the shots it fired (for logs and the benchmark).
  float drivenSeconds = 0;
  int shotsFired = 0;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Errand { Idle, Attack, Ram, FetchCrate };
  struct Plan {
    Errand errand = Errand::Idle;
    Ref<Object> destination;  // the enemy or the crate
    Ref<AiController> enemy;
  };

  TankController* PlayerTank() const;
  bool InPlay(const TankController& tank) const;
  AiController* NearestEnemy(Vector3 from) const;
  Object* RocketCrate(Vector3 from, Vector3 goal, bool needed) const;
  Plan ChoosePlan(const TankController& tank) const;
  bool PlanStands() const;
  void Drive(TankController& tank);
  bool ClearLine(const TankController& tank, const AiController* enemy) const;
  Vector3 NextCorner(Vector3 from, Vector3 goal);
  void FireWhenOnTarget(TankController& tank);
  bool CrosshairOnLiveEnemy(const TankGun& gun) const;
  float HeldRange(const TankController& tank, float headingError);
  bool Unstick(TankController& tank, float throttle);
  void Release();

  Ref<TankController> tank_;
  Plan plan_;
  float sinceThought_ = kThinkInterval;
  float standingOff_ = 0;
  float rangeShift_ = 0;
  std::vector<Vector3> path_;
  Vector3 pathGoal_;
  float sinceRepath_ = kRepathInterval;
  float stuckFor_ = 0;
  float backOffLeft_ = 0;
};

}  // namespace tf
