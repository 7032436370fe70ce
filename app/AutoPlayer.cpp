#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Tags.h"
#include "game/battle/AiController.h"
#include "game/battle/BattleTankGun.h"
#include "game/battle/CollectableObject.h"
#include "game/battle/GameManager.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace tf {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }

// Degrees the tank has to turn to face the point: positive to the right.
float HeadingError(const Transform& tank, Vector3 point) {
  Vector3 local = tank.InverseTransformDirection(Flat(point - tank.position()));
  if (local.x * local.x + local.z * local.z < 1e-6f) return 0;
  return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
}

// Full throttle when the way lies ahead, easing off in a bend, standing to turn when it lies behind.
float ThrottleFor(float headingError) {
  float off = std::abs(headingError);
  if (off > AutoPlayer::kTurnInPlaceAngle) return 0;
  return 1 - 0.5f * off / AutoPlayer::kTurnInPlaceAngle;
}

float SteerFor(float headingError) { return std::clamp(headingError / AutoPlayer::kFullSteerAngle, -1.0f, 1.0f); }

}  // namespace

AutoPlayer& AutoPlayer::Install(Engine& engine) {
  Log::Info("autoplay on");
  if (AutoPlayer* running = Find(engine)) {
    running->SetEnabled(true);
    return *running;
  }
  Object& carrier = engine.CreateObject(kObjectName);
  carrier.DontDestroyOnLoad();
  return carrier.AddComponent<AutoPlayer>();
}

void AutoPlayer::Uninstall(Engine& engine) {
  Log::Info("autoplay off");
  AutoPlayer* running = Find(engine);
  if (running == nullptr) return;
  // The tank goes back to the keyboard now, not at the end of the frame when the object goes.
  running->SetEnabled(false);
  Destroy(running->gameObject());
}

AutoPlayer* AutoPlayer::Find(Engine& engine) {
  for (AutoPlayer* bot : engine.FindObjectsOfType<AutoPlayer>(true)) {
    if (!bot->gameObject().isDestroyed()) return bot;
  }
  return nullptr;
}

void AutoPlayer::OnDisable() { Release(); }
void AutoPlayer::OnDestroy() { Release(); }

void AutoPlayer::Release() {
  if (TankController* tank = tank_.get()) {
    tank->SetInputs(0, 0);
    tank->externalController = false;
  }
  tank_ = Ref<TankController>();
  plan_ = Plan();
  path_.clear();
}

void AutoPlayer::Update() {
  TankController* tank = PlayerTank();
  if (tank != tank_.get()) {
    Release();
    tank_ = tank;
  }
  if (tank == nullptr) return;
  tank->externalController = true;
  if (!InPlay(*tank)) {
    tank->SetInputs(0, 0);
    return;
  }
  drivenSeconds += Time::deltaTime();
  sinceThought_ += Time::deltaTime();
  if (sinceThought_ >= kThinkInterval || !PlanStands()) {
    sinceThought_ = 0;
    plan_ = ChoosePlan(*tank);
  }
  Drive(*tank);
  FireWhenOnTarget(*tank);
}

TankController* AutoPlayer::PlayerTank() const {
  Object* tank = gameObject().engine().FindWithTag(tags::kPlayerCar);
  return tank != nullptr ? tank->GetComponent<TankController>() : nullptr;
}

bool AutoPlayer::InPlay(const TankController& tank) const {
  // A paused game (help pages, the pause page), a finished level and a tank whose controls the game
  // has taken away get no inputs.
  const GameManager* match = GameManager::instance;
  return tank.canControl && Time::timeScale() > 0 && match != nullptr && !match->levelEnded();
}

AiController* AutoPlayer::NearestEnemy(Vector3 from) const {
  // A shielded enemy shrugs a rocket off, so one without a shield is worth a longer drive.
  constexpr float kShieldedPenalty = 40;
  AiController* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  for (AiController* enemy : gameObject().engine().FindObjectsOfType<AiController>()) {
    if (!enemy->isAlive || !enemy->CompareTag(tags::kAiCar)) continue;
    float cost = FlatDistance(from, enemy->transform().position()) + (enemy->gotShield ? kShieldedPenalty : 0);
    if (cost < bestCost) {
      bestCost = cost;
      best = enemy;
    }
  }
  return best;
}

Object* AutoPlayer::RocketCrate(Vector3 from, Vector3 goal, bool needed) const {
  Object* best = nullptr;
  float bestCost = needed ? std::numeric_limits<float>::infinity() : kCrateDetour;
  float direct = FlatDistance(from, goal);
  for (CollectableObject* crate : gameObject().engine().FindObjectsOfType<CollectableObject>()) {
    if (crate->typeOfObject != CollectableObject::objectType::rocket) continue;
    Vector3 at = crate->transform().position();
    // Out of rockets any crate will do, the nearest first; otherwise only one close to the way.
    float cost = needed ? FlatDistance(from, at) : FlatDistance(from, at) + FlatDistance(at, goal) - direct;
    if (cost < bestCost) {
      bestCost = cost;
      best = &crate->gameObject();
    }
  }
  return best;
}

AutoPlayer::Plan AutoPlayer::ChoosePlan(const TankController& tank) const {
  Plan plan;
  Vector3 at = tank.transform().position();
  const TankGun* gun = tank.gun();
  bool outOfRockets = gun == nullptr || gun->currentAmmo <= 0;
  AiController* enemy = NearestEnemy(at);
  plan.enemy = enemy;
  Vector3 aim = enemy != nullptr ? enemy->transform().position() : at;
  if (Object* crate = RocketCrate(at, aim, outOfRockets)) {
    plan.errand = Errand::FetchCrate;
    plan.destination = crate;
    return plan;
  }
  if (enemy == nullptr) return plan;
  plan.errand = outOfRockets ? Errand::Ram : Errand::Attack;
  plan.destination = &enemy->gameObject();
  return plan;
}

bool AutoPlayer::PlanStands() const {
  // A destroyed enemy or a crate someone took ends the errand at once rather than at the next look round.
  Object* destination = plan_.destination.get();
  if (plan_.errand == Errand::Idle) return true;
  if (destination == nullptr || destination->isDestroyed()) return false;
  if (plan_.errand == Errand::FetchCrate) return true;
  const AiController* enemy = plan_.enemy.get();
  return enemy != nullptr && enemy->isAlive;
}

void AutoPlayer::Drive(TankController& tank) {
  Object* destination = plan_.destination.get();
  if (plan_.errand == Errand::Idle || destination == nullptr) {
    tank.SetInputs(0, 0);
    return;
  }
  const Transform& hull = tank.transform();
  Vector3 at = hull.position();
  Vector3 goal = destination->transform().position();
  const AiController* enemy = plan_.enemy.get();
  float distance = FlatDistance(at, goal);
  float throttle = 0;
  float heading = 0;
  if (plan_.errand == Errand::Attack && distance <= kEngageFar && ClearLine(tank, enemy)) {
    // In reach: square up to the target and hold the range, backing off when it comes close.
    heading = HeadingError(hull, goal);
    throttle = std::clamp((distance - HeldRange(tank, heading)) / kRangeSlack, -1.0f, 1.0f);
  } else {
    // On the way (round the blocks over the navigation mesh), or straight into it when ramming.
    Vector3 corner = plan_.errand == Errand::Ram && ClearLine(tank, enemy) ? goal : NextCorner(at, goal);
    heading = HeadingError(hull, corner);
    throttle = ThrottleFor(heading);
  }
  if (Unstick(tank, throttle)) return;
  tank.SetInputs(throttle, SteerFor(heading));
}

float AutoPlayer::HeldRange(const TankController& tank, float headingError) {
  constexpr float kSquaredUp = 3;  // degrees
  const TankGun* gun = tank.gun();
  bool waiting = std::abs(headingError) < kSquaredUp && gun != nullptr && gun->loaded() && gun->currentAmmo > 0;
  standingOff_ = waiting ? standingOff_ + Time::deltaTime() : 0;
  if (standingOff_ >= kStandOffTime) {
    standingOff_ = 0;
    rangeShift_ = rangeShift_ > 0 ? -kRangeShift : kRangeShift;
  }
  return kEngageRange + rangeShift_;
}

bool AutoPlayer::ClearLine(const TankController& tank, const AiController* enemy) const {
  if (enemy == nullptr) return false;
  // A block between the two hides the target from the crosshair: then it drives round instead.
  Vector3 from = tank.transform().position() + Vector3::up() * 0.5f;
  Vector3 to = enemy->transform().position() + Vector3::up() * 0.5f;
  Vector3 way = to - from;
  float length = way.magnitude();
  if (length < 1e-3f) return true;
  RaycastQuery query;
  query.origin = from;
  query.direction = way / length;
  query.maxDistance = length;
  query.ignoreTree = &tank.gameObject();
  RaycastHit hit;
  if (!Physics::Raycast(query, hit)) return true;
  return hit.gameObject().GetComponentInParent<AiController>() != nullptr;
}

Vector3 AutoPlayer::NextCorner(Vector3 from, Vector3 goal) {
  sinceRepath_ += Time::deltaTime();
  if (sinceRepath_ >= kRepathInterval || FlatDistance(goal, pathGoal_) > kCornerReach) {
    sinceRepath_ = 0;
    pathGoal_ = goal;
    NavMeshPath path;
    path_.clear();
    if (NavMesh::CalculatePath(from, goal, path) && path.status != NavMeshPathStatus::Invalid) path_ = path.corners;
  }
  // The first corner is where the tank stood when the path was planned: behind it by now.
  for (size_t i = 1; i < path_.size(); ++i) {
    if (FlatDistance(from, path_[i]) > kCornerReach) return path_[i];
  }
  return goal;
}

bool AutoPlayer::Unstick(TankController& tank, float throttle) {
  if (backOffLeft_ > 0) {
    backOffLeft_ -= Time::deltaTime();
    tank.SetInputs(-1, 0);
    return true;
  }
  bool wedged = std::abs(throttle) > 0.5f && std::abs(tank.forwardSpeed()) < kStuckSpeed;
  stuckFor_ = wedged ? stuckFor_ + Time::deltaTime() : 0;
  if (stuckFor_ < kStuckTime) return false;
  stuckFor_ = 0;
  backOffLeft_ = kBackOffTime;
  return false;
}

void AutoPlayer::FireWhenOnTarget(TankController& tank) {
  TankGun* gun = tank.gun();
  if (gun == nullptr || !gun->loaded() || gun->currentAmmo <= 0 || !CrosshairOnLiveEnemy(*gun)) return;
  gun->Fire();
  ++shotsFired;
}

bool AutoPlayer::CrosshairOnLiveEnemy(const TankGun& gun) const {
  // The same ray the battle's gun shoots along: through the centre of the follow camera's view.
  RaycastHit hit;
  if (!BattleTankGun::AimThroughScreenCentre(gun.rayCastDistance, hit)) return false;
  if (!hit.gameObject().CompareTag(tags::kAiCar)) return false;
  const AiController* enemy = hit.gameObject().GetComponentInParent<AiController>();
  return enemy != nullptr && enemy->isAlive && !enemy->gotShield;
}

}  // namespace tf
