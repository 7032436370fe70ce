#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/AiController.h"
#include "game/battle/AiLauncher.h"
#include "game/battle/BattleTankGun.h"
#include "game/battle/CollectableObject.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/PlayerController.h"
#include "game/battle/PlayerShield.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/tags.h"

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
  enemies_.clear();
  sights_.clear();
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
    sights_.clear();
    LookRoundForEnemies();
    plan_ = ChoosePlan(*tank);
  }
  BackOffAfterRam(*tank);
  Drive(*tank);
  FireWhenOnTarget(*tank);
  RaiseShieldWhenThreatened(*tank);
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

void AutoPlayer::LookRoundForEnemies() {
  enemies_.clear();
  for (AiController* enemy : gameObject().engine().FindObjectsOfType<AiController>()) enemies_.emplace_back(enemy);
}

AiController* AutoPlayer::BestEnemy(const TankController& tank, bool ramming) {
  // Costs in units of driving: a shielded enemy shrugs a shot off, a turn of 180 degrees is worth
  // about 25 units, a block in the way about 15; an enemy lifted off the ground (on top of another
  // at a spawn point) cannot be rammed and is left until it comes down.
  constexpr float kShieldedPenalty = 40;
  constexpr float kTurnCost = 25.0f / 180.0f;
  constexpr float kHiddenPenalty = 15;
  constexpr float kWornDownBonus = 7;  // per ram it has already taken
  constexpr float kLiftedHeight = 1.6f;
  const Transform& hull = tank.transform();
  candidates_.clear();
  for (const Ref<AiController>& kept : enemies_) {
    AiController* enemy = kept.get();
    if (enemy == nullptr || !enemy->isAlive || !enemy->CompareTag(tags::kAiCar)) continue;
    Vector3 at = enemy->transform().position();
    if (ramming && at.y > kLiftedHeight) continue;
    float cost = FlatDistance(hull.position(), at);
    if (ramming) {
      cost -= kWornDownBonus * static_cast<float>(3 - std::clamp(enemy->aiHealth, 0, 3));
    } else {
      cost += (enemy->gotShield ? kShieldedPenalty : 0) + std::abs(HeadingError(hull, at)) * kTurnCost;
    }
    if (!std::isfinite(cost)) continue;  // a tank thrown out of the world is never the choice
    candidates_.push_back({enemy, cost, candidates_.size()});
  }
  // The hidden penalty only ever adds: cheapest first, a line of sight (a long ray) is looked along
  // only while that enemy could still be the choice.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    return a.cost != b.cost ? a.cost < b.cost : a.order < b.order;
  });
  const Candidate* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  for (const Candidate& candidate : candidates_) {
    if (candidate.cost > bestCost) break;
    float cost = candidate.cost;
    if (!ramming) cost += ClearLine(tank, candidate.enemy) ? 0 : kHiddenPenalty;
    if (cost < bestCost || (best != nullptr && cost == bestCost && candidate.order < best->order)) {
      bestCost = cost;
      best = &candidate;
    }
  }
  return best != nullptr ? best->enemy : nullptr;
}

float AutoPlayer::CrateDetour(const TankGun* gun) const {
  if (gun == nullptr || gun->currentAmmo <= 0) return std::numeric_limits<float>::infinity();
  int wanted =
      LevelManager::instance != nullptr ? LevelManager::instance->enemyBlastTarget - GameManager::killCount : 0;
  return gun->currentAmmo < wanted ? kCrateDetourShort : kCrateDetour;
}

Object* AutoPlayer::RocketCrate(Vector3 from, Vector3 goal, float detour) const {
  Object* best = nullptr;
  float bestCost = detour;
  bool any = std::isinf(detour);
  float direct = FlatDistance(from, goal);
  for (CollectableObject* crate : gameObject().engine().FindObjectsOfType<CollectableObject>()) {
    if (crate->typeOfObject != CollectableObject::objectType::rocket) continue;
    Vector3 at = crate->transform().position();
    // Out of rockets any crate will do, the nearest first; otherwise only one close to the way.
    float cost = any ? FlatDistance(from, at) : FlatDistance(from, at) + FlatDistance(at, goal) - direct;
    if (cost < bestCost) {
      bestCost = cost;
      best = &crate->gameObject();
    }
  }
  return best;
}

AutoPlayer::Plan AutoPlayer::ChoosePlan(const TankController& tank) {
  Plan plan;
  Vector3 at = tank.transform().position();
  const TankGun* gun = tank.gun();
  bool outOfRockets = gun == nullptr || gun->currentAmmo <= 0;
  AiController* enemy = BestEnemy(tank, outOfRockets);
  plan.enemy = enemy;
  Vector3 aim = enemy != nullptr ? enemy->transform().position() : at;
  if (Object* crate = RocketCrate(at, aim, CrateDetour(gun))) {
    plan.errand = Errand::FetchCrate;
    plan.destination = crate;
    return plan;
  }
  if (enemy == nullptr) return plan;
  plan.errand = outOfRockets ? Errand::Ram : Errand::Attack;
  plan.destination = &enemy->gameObject();
  return plan;
}

void AutoPlayer::RaiseShieldWhenThreatened(const TankController& tank) {
  auto* shield = tank.GetComponent<PlayerShield>();
  auto* player = tank.GetComponent<PlayerController>();
  if (shield == nullptr || player == nullptr || player->gotShield || shield->shieldCount <= 0) return;
  bool threatened = false;
  Vector3 at = tank.transform().position();
  for (const Ref<AiController>& kept : enemies_) {
    const AiController* enemy = kept.get();
    if (enemy == nullptr || !enemy->isAlive || FlatDistance(at, enemy->transform().position()) > kRocketThreatRange)
      continue;
    const auto* launcher = enemy->GetComponent<AiLauncher>();
    if (launcher != nullptr && launcher->bullet > 0) threatened = true;
  }
  bool ramming = plan_.errand == Errand::Ram && player->maximumHelath > 0 &&
                 player->playerHealth < player->maximumHelath * kRamShieldHealth;
  if ((threatened || ramming) && GameManager::instance != nullptr) {
    GameManager::instance->Shield();
    ++shieldsRaised;
  }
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
  bool inSight = (plan_.errand == Errand::Attack || plan_.errand == Errand::Ram) && ClearLine(tank, enemy);
  // In sight it drives straight at the target (the crosshair comes onto it as the hull squares
  // up); otherwise round the blocks over the navigation mesh.
  Vector3 corner = inSight ? goal : NextCorner(at, goal);
  heading = HeadingError(hull, corner);
  throttle = ThrottleFor(heading);
  // Close to the target the feelers would only see the target itself.
  float steer = SteerFor(heading);
  if (distance > kFeelerLength + 3) steer = std::clamp(steer + FeelerSteer(tank), -1.0f, 1.0f);
  if (Unstick(tank, throttle)) return;
  tank.SetInputs(throttle, steer);
}

bool AutoPlayer::ClearLine(const TankController& tank, const AiController* enemy) {
  if (enemy == nullptr) return false;
  // A line of sight holds until the next look round: a long ray per enemy then, not every frame.
  for (const Sight& sight : sights_) {
    if (sight.enemy == enemy) return sight.clear;
  }
  bool clear = CastClearLine(tank, enemy);
  sights_.push_back({enemy, clear});
  return clear;
}

bool AutoPlayer::CastClearLine(const TankController& tank, const AiController* enemy) const {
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

float AutoPlayer::FeelerSteer(const TankController& tank) const {
  const Transform& hull = tank.transform();
  const Object* destination = plan_.destination.get();
  RaycastQuery query;
  query.origin = hull.position() + Vector3::up() * 0.3f;
  query.maxDistance = kFeelerLength;
  query.ignoreTree = &tank.gameObject();
  Vector3 ahead = Flat(hull.forward()).normalized();
  auto reach = [&](float angle) {
    query.direction = Quaternion::Euler(0, angle, 0) * ahead;
    RaycastHit hit;
    if (!Physics::Raycast(query, hit)) return kFeelerLength;
    Object& met = hit.gameObject();
    if (met.CompareTag(tags::kGround)) return kFeelerLength;
    if (destination != nullptr && (&met == destination || met.transform().IsChildOf(destination->transform()))) {
      return kFeelerLength;
    }
    return hit.distance;
  };
  float left = reach(-kFeelerAngle);
  float right = reach(kFeelerAngle);
  if (left >= kFeelerLength && right >= kFeelerLength) return 0;
  // Away from the nearer side, the harder the nearer it is.
  float push = 1 - std::min(left, right) / kFeelerLength;
  return left < right ? push : -push;
}

void AutoPlayer::BackOffAfterRam(const TankController& tank) {
  const auto* player = tank.GetComponent<PlayerController>();
  bool hit = player != nullptr && player->isHit;
  if (hit && !wasHit_ && plan_.errand != Errand::FetchCrate) backOffLeft_ = kRamBackOff;
  wasHit_ = hit;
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
