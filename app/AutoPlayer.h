#pragma once
// The autoplay bot's battle play (--autoplay, scenario `autoplay on`): it takes the player's tank
// through the same inputs the keyboard and the HUD give (throttle, steer, fire, shield) and plays it
// like a player would: it goes for the enemy it can bring the crosshair onto soonest, drives at it
// and fires whenever the crosshair is on a live, unshielded enemy, rams it (backing off after each
// ram, since a ram counts once a second), fetches rocket crates when it runs dry or when its rockets
// are fewer than the kills still wanted, raises the shield against an armed enemy close by or when
// ramming has worn it down. Shield crates need no way round: a tank drives over them.
// It never touches the game's rules; it only supplies inputs. It plays whatever battle is running,
// so one battle can be played from a chosen level and tank; FrontEndPilot takes it through the rest
// of the game. Headless runs and the whole-level benchmark use it to play levels to the end.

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

  // The gun shoots through the centre of the follow camera's view, which meets an enemy tank at any
  // range from contact out to about 60 units: the bot drives at its target, fires whenever the
  // crosshair is on it, and rams it too: three rams destroy an enemy, and a ram counts once a
  // second, so after each one it backs off for kRamBackOff seconds and charges again.
  static constexpr float kRamBackOff = 0.45f;
  // Heading error (degrees) at which the steering is full, and beyond which it stops to turn.
  static constexpr float kFullSteerAngle = 25;
  static constexpr float kTurnInPlaceAngle = 70;
  // A rocket crate is worth this much extra driving while the gun still has rockets, and a great
  // deal more while the rockets left are fewer than the kills still wanted: each crate is two kills.
  static constexpr float kCrateDetour = 18;
  static constexpr float kCrateDetourShort = 60;
  // The shield goes up against an enemy this near that has a rocket to fire, and while ramming with
  // less than this share of health left.
  static constexpr float kRocketThreatRange = 22;
  static constexpr float kRamShieldHealth = 0.6f;
  // Seconds between looks round for the nearest enemy and crates (the driving itself goes every frame).
  static constexpr float kThinkInterval = 0.1f;
  // Seconds between fresh paths over the navigation mesh, and how near a corner counts as reached.
  static constexpr float kRepathInterval = 0.5f;
  static constexpr float kCornerReach = 3;
  // Feelers ahead of the hull, kFeelerAngle degrees to each side and kFeelerLength long, steer it
  // round what the navigation mesh does not know of (shield crates, wrecks, other tanks).
  static constexpr float kFeelerAngle = 25;
  static constexpr float kFeelerLength = 6;
  // Pressing on but going nowhere for this long means it is wedged: it backs off for a moment.
  static constexpr float kStuckSpeed = 0.6f;
  static constexpr float kStuckTime = 1.5f;
  static constexpr float kBackOffTime = 1.0f;

  // Puts the bot in the running engine, kept across scene loads; the one already there when there is one.
  static AutoPlayer& Install(Engine& engine);
  // Takes the bot out and gives the tank back to the keyboard.
  static void Uninstall(Engine& engine);
  static AutoPlayer* Find(Engine& engine);

  // Seconds of battle it has driven, the shots it fired and the shields it raised (for logs, the
  // benchmark and recordings).
  float drivenSeconds = 0;
  int shotsFired = 0;
  int shieldsRaised = 0;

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

  // An enemy worth going for and what it costs to go for it, before the line of sight is looked at.
  struct Candidate {
    AiController* enemy;
    float cost;
    size_t order;  // its place in the look round: the first of equal costs wins
  };
  // What the line-of-sight ray to an enemy found at the last look round: the same answer for the
  // choice of target and for the driving until the next one.
  struct Sight {
    const AiController* enemy;
    bool clear;
  };

  TankController* PlayerTank() const;
  bool InPlay(const TankController& tank) const;
  void LookRoundForEnemies();
  // The enemy worth going for: for the gun the one it can bring the crosshair onto soonest (near,
  // in sight, little to turn, no shield), for ramming a near one that is already worn down.
  AiController* BestEnemy(const TankController& tank, bool ramming);
  Object* RocketCrate(Vector3 from, Vector3 goal, float detour) const;
  float CrateDetour(const TankGun* gun) const;
  void RaiseShieldWhenThreatened(const TankController& tank);
  Plan ChoosePlan(const TankController& tank);
  bool PlanStands() const;
  void Drive(TankController& tank);
  bool ClearLine(const TankController& tank, const AiController* enemy);
  bool CastClearLine(const TankController& tank, const AiController* enemy) const;
  Vector3 NextCorner(Vector3 from, Vector3 goal);
  void FireWhenOnTarget(TankController& tank);
  bool CrosshairOnLiveEnemy(const TankGun& gun) const;
  bool Unstick(TankController& tank, float throttle);
  void BackOffAfterRam(const TankController& tank);
  // Extra steering away from an obstacle close ahead, -1..1 (0 when the way is free).
  float FeelerSteer(const TankController& tank) const;
  void Release();

  Ref<TankController> tank_;
  Plan plan_;
  // The live enemies of the last look round, kept for the frames between looks.
  std::vector<Ref<AiController>> enemies_;
  std::vector<Candidate> candidates_;
  std::vector<Sight> sights_;
  float sinceThought_ = kThinkInterval;
  std::vector<Vector3> path_;
  Vector3 pathGoal_;
  float sinceRepath_ = kRepathInterval;
  float stuckFor_ = 0;
  float backOffLeft_ = 0;
  bool wasHit_ = false;
};

}  // namespace tf
