// What the game adds on top of its physics: a battle runs in the project while a recorder takes down
// what it asks of Bullet (bodies, shapes, poses, forces, rays, one stepSimulation per fixed step);
// the same work is then replayed in a world with only Bullet, in the same process, the two sides
// taking turns. A bare ray skips the objects the game's ray filter turned away before their shapes
// were tested (an enemy's own tank), so both sides test the same shapes. Per scene it prints the
// project's time per fixed step, the bare figure and their ratio, as "level1-six-enemies ratio 1.24".
//
// Scenes: the bot playing level 1 with six enemies, the bot playing level 20 (six enemies), the
// 20-tank test arena with 100 rays a step, all twenty levels played to their end by the bot (the
// whole game headless), and level 20 with 6, 20, 50 and 100 enemies, with a line per count of the
// game's own time per enemy and per enemy added, to show whether that share grows linearly.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AutoPlayer.h"
#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "backends/physics_bullet/BulletStepObserver.h"
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/GameScenes.h"
#include "content/tuning/LevelCatalogue.h"
#include "game/battle/AiManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/PlayerController.h"
#include "game/state/GameData.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"
#include "runtime/scenario/ScenarioRunner.h"
#include "support/TestArena.h"
#include "support/TestTank.h"

namespace tf {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ----- shapes copied out of the project's world ---------------------------------------------

// A copy of a Bullet shape that lives as long as the recording needs it, whatever the game does
// with the original.
struct ShapeCopy {
  btCollisionShape* shape = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
};

struct TriangleCopier : btInternalTriangleIndexCallback {
  btTriangleMesh* out = nullptr;
  void internalProcessTriangleIndex(btVector3* triangle, int, int) override {
    out->addTriangle(triangle[0], triangle[1], triangle[2], true);
  }
};

btCollisionShape* CopyShape(const btCollisionShape& original, ShapeCopy& copy) {
  std::unique_ptr<btCollisionShape> made;
  switch (original.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      made = std::make_unique<btBoxShape>(static_cast<const btBoxShape&>(original).getHalfExtentsWithMargin());
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      made = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(original).getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(original);
      float radius = capsule.getRadius(), height = 2 * capsule.getHalfHeight();
      if (capsule.getUpAxis() == 0) made = std::make_unique<btCapsuleShapeX>(radius, height);
      if (capsule.getUpAxis() == 1) made = std::make_unique<btCapsuleShape>(radius, height);
      if (capsule.getUpAxis() == 2) made = std::make_unique<btCapsuleShapeZ>(radius, height);
      break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(original);
      auto out = std::make_unique<btCompoundShape>();
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        out->addChildShape(compound.getChildTransform(i), CopyShape(*compound.getChildShape(i), copy));
      }
      made = std::move(out);
      break;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(original);
      auto data = std::make_unique<btTriangleMesh>();
      TriangleCopier copier;
      copier.out = data.get();
      mesh.getMeshInterface()->InternalProcessAllTriangles(&copier, btVector3(-1e30f, -1e30f, -1e30f),
                                                           btVector3(1e30f, 1e30f, 1e30f));
      made = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
      copy.meshes.push_back(std::move(data));
      break;
    }
    default:
      std::cerr << "overhead_bench: shape type " << original.getShapeType() << " stands in as a sphere\n";
      made = std::make_unique<btSphereShape>(0.5f);
  }
  made->setMargin(original.getMargin());
  btCollisionShape* raw = made.get();
  copy.parts.push_back(std::move(made));
  return raw;
}

// ----- the recording ----------------------------------------------------------------------------

// An object as it joined the world.
struct Spawn {
  int id = 0;
  std::shared_ptr<ShapeCopy> shape;
  bool rigid = false;
  int flags = 0, group = 0, mask = 0, owner = 0;
  float mass = 0, friction = 0, restitution = 0;
  btVector3 inertia;
  btTransform pose;
};

// A moving body's state as the step reads it.
struct BodyState {
  int id = 0;
  btTransform pose, kinematicPose;
  btVector3 velocity, angularVelocity, force, torque, gravity, linearFactor, angularFactor;
  float linearDamping = 0, angularDamping = 0, inverseMass = 0;
  int activation = 0;
  int firstChild = 0, childCount = 0;  // compound child poses in StepRecord::childPoses
};

struct Moved {
  int id = 0;
  btTransform pose;
};

struct Ray {
  btVector3 from, to;
  bool all = false;
  int firstRefused = 0, refusedCount = 0;  // in StepRecord::refused
};

struct StepRecord {
  float dt = 0;
  std::vector<Spawn> spawns;
  std::vector<int> removals;
  std::vector<BodyState> bodies;
  std::vector<btTransform> childPoses;
  std::vector<Moved> moved;                              // objects without a body whose pose changed
  std::vector<Ray> rays;                                 // cast after the step, before the next one
  std::vector<int> refused;                              // per ray, the objects its filter kept out of the narrow phase
  std::vector<const btCollisionObject*> refusedObjects;  // the same until the recorder settles them
};

// Takes down the world's work step by step. Its own time is kept apart so the project's figure
// does not carry it.
class Recorder final : public BulletStepObserver {
 public:
  std::vector<StepRecord> steps;
  Clock::duration ownTime{};

  void BeforeStep(const btDiscreteDynamicsWorld& world, float dt) override {
    Clock::time_point start = Clock::now();
    Settle();
    StepRecord& step = steps.emplace_back();
    step.dt = dt;
    ++generation_;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) Take(*objects[i], step);
    for (auto it = known_.begin(); it != known_.end();) {
      if (it->second.seen != generation_) {
        step.removals.push_back(it->second.id);
        it = known_.erase(it);
      } else {
        ++it;
      }
    }
    ownTime += Clock::now() - start;
  }

  void OnRay(const btVector3& from, const btVector3& to, bool all) override {
    if (steps.empty()) return;
    StepRecord& step = steps.back();
    step.rays.push_back({from, to, all, static_cast<int>(step.refusedObjects.size()), 0});
  }

  void OnRayRefused(const btCollisionObject& object) override {
    if (steps.empty() || steps.back().rays.empty()) return;
    steps.back().refusedObjects.push_back(&object);
    ++steps.back().rays.back().refusedCount;
  }

  // Gives the objects the last step's rays turned away the ids the bare world knows them by. It
  // runs once those rays are over, so that none of its time is counted as the game's.
  void Settle() {
    if (steps.empty()) return;
    StepRecord& step = steps.back();
    for (const btCollisionObject* object : step.refusedObjects) {
      auto found = known_.find(object);
      step.refused.push_back(found != known_.end() ? found->second.id : 0);  // 0: not in the bare world yet
    }
    step.refusedObjects.clear();
  }

 private:
  struct Known {
    int id;
    const btCollisionShape* shape;
    uint64_t seen;
    btTransform pose;
  };

  void Take(const btCollisionObject& object, StepRecord& step) {
    const btRigidBody* rb = btRigidBody::upcast(&object);
    auto found = known_.find(&object);
    if (found != known_.end() && found->second.shape != object.getCollisionShape()) {
      step.removals.push_back(found->second.id);
      known_.erase(found);
      found = known_.end();
    }
    if (found == known_.end()) {
      found =
          known_.emplace(&object, Known{nextId_++, object.getCollisionShape(), 0, object.getWorldTransform()}).first;
      step.spawns.push_back(SpawnOf(object, rb, found->second.id));
    }
    Known& known = found->second;
    known.seen = generation_;
    if (rb == nullptr || rb->isStaticObject()) {
      if (!(known.pose == object.getWorldTransform())) {
        known.pose = object.getWorldTransform();
        step.moved.push_back({known.id, known.pose});
      }
      return;
    }
    BodyState& state = step.bodies.emplace_back();
    state.id = known.id;
    state.pose = rb->getWorldTransform();
    if (rb->getMotionState() != nullptr) rb->getMotionState()->getWorldTransform(state.kinematicPose);
    state.velocity = rb->getLinearVelocity();
    state.angularVelocity = rb->getAngularVelocity();
    state.force = rb->getTotalForce();
    state.torque = rb->getTotalTorque();
    state.gravity = rb->getGravity();
    state.linearFactor = rb->getLinearFactor();
    state.angularFactor = rb->getAngularFactor();
    state.linearDamping = rb->getLinearDamping();
    state.angularDamping = rb->getAngularDamping();
    state.inverseMass = rb->getInvMass();
    state.activation = rb->getActivationState();
    if (object.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
      state.firstChild = static_cast<int>(step.childPoses.size());
      state.childCount = compound.getNumChildShapes();
      for (int c = 0; c < state.childCount; ++c) step.childPoses.push_back(compound.getChildTransform(c));
    }
  }

  static Spawn SpawnOf(const btCollisionObject& object, const btRigidBody* rb, int id) {
    Spawn spawn;
    spawn.id = id;
    spawn.shape = std::make_shared<ShapeCopy>();
    spawn.shape->shape = CopyShape(*object.getCollisionShape(), *spawn.shape);
    spawn.rigid = rb != nullptr;
    spawn.flags = object.getCollisionFlags();
    spawn.group = object.getBroadphaseHandle()->m_collisionFilterGroup;
    spawn.mask = object.getBroadphaseHandle()->m_collisionFilterMask;
    spawn.owner = object.getUserIndex2();
    spawn.friction = object.getFriction();
    spawn.restitution = object.getRestitution();
    spawn.pose = object.getWorldTransform();
    if (rb != nullptr) {
      spawn.mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
      spawn.inertia = rb->getLocalInertia();
    }
    return spawn;
  }

  std::unordered_map<const btCollisionObject*, Known> known_;
  uint64_t generation_ = 0;
  int nextId_ = 1;
};

// ----- the bare side: only Bullet ---------------------------------------------------------------

// The same pair filter as the game's world: an object never meets another of the same owner.
struct SameOwner : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    int ownerA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int ownerB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ownerA <= 0 || ownerA != ownerB;
  }
};

class BareWorld {
 public:
  BareWorld() { world_.getPairCache()->setOverlapFilterCallback(&filter_); }
  ~BareWorld() {
    for (auto& [id, entry] : objects_) world_.removeCollisionObject(entry.object.get());
  }

  // Everything up to and including one step and the rays after it.
  void Replay(const StepRecord& step) {
    for (int id : step.removals) Remove(id);
    for (const Spawn& spawn : step.spawns) Add(spawn);
    for (const Moved& moved : step.moved) {
      btCollisionObject& object = *objects_.at(moved.id).object;
      object.setWorldTransform(moved.pose);
      world_.updateSingleAabb(&object);
    }
    for (const BodyState& state : step.bodies) Apply(state, step);
    world_.stepSimulation(step.dt, 0);
    for (const Ray& ray : step.rays) Cast(ray, step);
  }

 private:
  struct Entry {
    std::shared_ptr<ShapeCopy> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rb = nullptr;
  };

  void Add(const Spawn& spawn) {
    Entry entry;
    entry.shape = spawn.shape;
    if (spawn.rigid) {
      entry.motion = std::make_unique<btDefaultMotionState>(spawn.pose);
      btRigidBody::btRigidBodyConstructionInfo info(spawn.mass, entry.motion.get(), spawn.shape->shape, spawn.inertia);
      auto rb = std::make_unique<btRigidBody>(info);
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      entry.rb = rb.get();
      entry.object = std::move(rb);
    } else {
      entry.object = std::make_unique<btCollisionObject>();
      entry.object->setCollisionShape(spawn.shape->shape);
      entry.object->setWorldTransform(spawn.pose);
    }
    entry.object->setCollisionFlags(spawn.flags);
    entry.object->setFriction(spawn.friction);
    entry.object->setRestitution(spawn.restitution);
    entry.object->setUserIndex2(spawn.owner);
    if (entry.rb != nullptr) {
      world_.addRigidBody(entry.rb, spawn.group, spawn.mask);
    } else {
      world_.addCollisionObject(entry.object.get(), spawn.group, spawn.mask);
    }
    objects_.emplace(spawn.id, std::move(entry));
  }

  void Remove(int id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    if (it->second.rb != nullptr) {
      world_.removeRigidBody(it->second.rb);
    } else {
      world_.removeCollisionObject(it->second.object.get());
    }
    objects_.erase(it);
  }

  // What a program of its own would set before a step: forces every time, the rest when it changed.
  void Apply(const BodyState& state, const StepRecord& step) {
    Entry& entry = objects_.at(state.id);
    btRigidBody& rb = *entry.rb;
    if (rb.isKinematicObject()) {
      entry.motion->setWorldTransform(state.kinematicPose);
    } else if (!(rb.getWorldTransform() == state.pose)) {
      rb.setWorldTransform(state.pose);
      rb.setInterpolationWorldTransform(state.pose);
      world_.updateSingleAabb(&rb);
    }
    if (rb.getInvMass() != state.inverseMass && state.inverseMass > 0) {
      btVector3 inertia;
      rb.getCollisionShape()->calculateLocalInertia(1 / state.inverseMass, inertia);
      rb.setMassProps(1 / state.inverseMass, inertia);
      rb.updateInertiaTensor();
    }
    if (!(rb.getLinearVelocity() == state.velocity)) rb.setLinearVelocity(state.velocity);
    if (!(rb.getAngularVelocity() == state.angularVelocity)) rb.setAngularVelocity(state.angularVelocity);
    if (!(rb.getLinearFactor() == state.linearFactor)) rb.setLinearFactor(state.linearFactor);
    if (!(rb.getAngularFactor() == state.angularFactor)) rb.setAngularFactor(state.angularFactor);
    if (rb.getLinearDamping() != state.linearDamping || rb.getAngularDamping() != state.angularDamping) {
      rb.setDamping(state.linearDamping, state.angularDamping);
    }
    if (!(rb.getGravity() == state.gravity)) rb.setGravity(state.gravity);
    if (rb.getActivationState() != state.activation) rb.forceActivationState(state.activation);
    rb.applyCentralForce(state.force);
    rb.applyTorque(state.torque);
    if (state.childCount > 0 && rb.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto& compound = static_cast<btCompoundShape&>(*rb.getCollisionShape());
      bool moved = false;
      for (int c = 0; c < state.childCount && c < compound.getNumChildShapes(); ++c) {
        const btTransform& pose = step.childPoses[static_cast<size_t>(state.firstChild + c)];
        if (compound.getChildTransform(c) == pose) continue;
        compound.updateChildTransform(c, pose, false);
        moved = true;
      }
      if (moved) {
        compound.recalculateLocalAabb();
        world_.updateSingleAabb(&rb);
      }
    }
  }

  // A ray callback that skips the objects the game's ray turned away, as a program of its own
  // would skip its own tank.
  template <class Callback>
  struct Skipping : Callback {
    Skipping(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& skipped)
        : Callback(from, to), skipped(skipped) {
      this->m_flags = btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return std::find(skipped.begin(), skipped.end(), proxy->m_clientObject) == skipped.end();
    }
    const std::vector<const btCollisionObject*>& skipped;
  };

  void Cast(const Ray& ray, const StepRecord& step) {
    skipped_.clear();
    for (int i = 0; i < ray.refusedCount; ++i) {
      auto found = objects_.find(step.refused[static_cast<size_t>(ray.firstRefused + i)]);
      if (found != objects_.end()) skipped_.push_back(found->second.object.get());
    }
    if (ray.all) {
      Skipping<btCollisionWorld::AllHitsRayResultCallback> hits(ray.from, ray.to, skipped_);
      world_.rayTest(ray.from, ray.to, hits);
      benchmark::DoNotOptimize(hits.m_collisionObjects.size());
    } else {
      Skipping<btCollisionWorld::ClosestRayResultCallback> hit(ray.from, ray.to, skipped_);
      world_.rayTest(ray.from, ray.to, hit);
      benchmark::DoNotOptimize(hit.m_closestHitFraction);
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  SameOwner filter_;
  std::map<int, Entry> objects_;
  std::vector<const btCollisionObject*> skipped_;
};

// ----- scenes -----------------------------------------------------------------------------------

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kChunkFrames = 60;
// Past every level's own time limit, so that a level that never ends shows up as given up.
constexpr float kGiveUpAfter = 300;

// A content folder like the shipped one whose level lines are edited: every file links to the
// shipped one except the levels file.
class EditedContent {
 public:
  EditedContent(const std::filesystem::path& shipped, const std::function<std::string(std::string)>& edit) {
    dir_ = std::filesystem::temp_directory_path() /
           ("treadfire-overhead-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      if (entry.path().filename() == "levels.txt") continue;
      std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
    }
    std::ifstream in(shipped / "levels.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(dir_ / "levels.txt") << edit(text.str());
  }
  ~EditedContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

// Sets a value of a level's line.
std::string WithValue(const std::string& levels, int level, const std::string& key, const std::string& value) {
  std::regex line("(level " + std::to_string(level) + " [^\\n]*" + key + "=)[^ \\n]+");
  // "$01": the group's number in two digits, so that the value's digits are not read as part of it.
  return std::regex_replace(levels, line, "$01" + value);
}

// Sets how many enemies start on a level.
std::string WithEnemies(std::string levels, int level, int enemies) {
  return WithValue(levels, level, "enemies", std::to_string(enemies));
}

// Spawn points for `count` enemies inside the level's own arena, as "x,z;x,z;...": a grid from the
// north wall southwards, rows filled from the middle out, each point a tank's clearance from the
// walls, the blocks and the other points, and well away from the player's start. Empty when the
// arena has no room for that many.
std::string SpawnGrid(const LevelSetup& level, int count) {
  constexpr float kSpacing = 8;  // more than a tank's clearance, so no two tanks touch
  constexpr float kAwayFromPlayer = 25;
  const float clearance = AiManager::kSpawnClearance;
  const float half = level.arenaSize / 2 - clearance;
  auto clearOfBlocks = [&](float x, float z) {
    for (const ArenaBlock& b : level.blocks) {
      float dx = std::max(std::abs(x - b.x) - b.width / 2, 0.0f);
      float dz = std::max(std::abs(z - b.z) - b.depth / 2, 0.0f);
      if (dx * dx + dz * dz < clearance * clearance) return false;
    }
    return true;
  };
  const int columns = static_cast<int>(half / kSpacing);
  std::string points;
  int placed = 0;
  for (float z = half; z > -half && placed < count; z -= kSpacing) {
    for (int i = 0; i <= 2 * columns && placed < count; ++i) {
      // 0, +1, -1, +2, -2, ...: the middle of a row first.
      float x = kSpacing * static_cast<float>(i % 2 == 1 ? (i + 1) / 2 : -(i / 2));
      Vector3 fromPlayer = Vector3{x, 0, z} - kPlayerStart;
      if (!clearOfBlocks(x, z) || fromPlayer.magnitude() < kAwayFromPlayer) continue;
      points +=
          (placed++ > 0 ? ";" : "") + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(z));
    }
  }
  return placed == count ? points : std::string();
}

std::filesystem::path ShippedContent() {
  ResetProcessState();
  return Resources::root();
}

// One battle of the project, watched by a recorder, and the bare world that replays it.
struct Battle {
  std::unique_ptr<Engine> engine;
  Recorder recorder;
  BareWorld bare;
  ~Battle() {
    if (engine) ObserveBulletSteps(*engine->Service<PhysicsWorld>(), nullptr);
  }
};

struct Totals {
  double project = 0, bare = 0;
  long steps = 0;
  size_t enemies = 0;  // the enemies a level keeps in play; 0 where the scene has none of its own
  // The game's own time per step beyond the physics.
  double gameUsPerStep() const { return steps > 0 ? (project - bare) / static_cast<double>(steps) * 1e6 : 0; }
  double ratio() const { return bare > 0 ? project / bare : 0; }
};

// Runs `frames` frames of the project, then replays them bare; adds both times to the totals.
// Returns false once `frame` says the battle is over.
template <class Frame>
bool RunChunk(Battle& battle, int frames, Frame frame, Totals* totals) {
  // Steps taken while the battle was set up come first, untimed.
  battle.recorder.Settle();
  for (const StepRecord& step : battle.recorder.steps) battle.bare.Replay(step);
  battle.recorder.steps.clear();
  battle.recorder.ownTime = {};
  bool going = true;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < frames && going; ++i) going = frame();
  double project = Seconds(Clock::now() - start - battle.recorder.ownTime);
  battle.recorder.Settle();
  start = Clock::now();
  for (const StepRecord& step : battle.recorder.steps) battle.bare.Replay(step);
  double bare = Seconds(Clock::now() - start);
  if (totals != nullptr) {
    totals->project += project;
    totals->bare += bare;
    totals->steps += static_cast<long>(battle.recorder.steps.size());
  }
  battle.recorder.steps.clear();
  return going;
}

void Quiet() {
  ResetProcessState();
  Log::SetEcho(false);
}

// The navigation meshes are kept between battles as the game keeps them in its data directory.
const std::filesystem::path& NavigationCache() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("treadfire-overhead-navmesh-" + std::to_string(getpid()));
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

void InstallServices(Engine& engine) {
  engine.SetPrefs(MakeMemoryPrefsStore());
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation(NavigationCache()));
}

// The battle up to where the player takes over (help pages clicked away), the bot in the seat.
std::unique_ptr<Battle> StartLevel(int level, const std::filesystem::path* content) {
  Quiet();
  if (content != nullptr) Resources::SetRoot(*content);
  auto battle = std::make_unique<Battle>();
  battle->engine = std::make_unique<Engine>();
  Engine& engine = *battle->engine;
  InstallServices(engine);
  ObserveBulletSteps(*engine.Service<PhysicsWorld>(), &battle->recorder);
  RegisterGameScenes(engine);
  GameData::SetSelectedLevel(level);
  GameData::SetSelectedCar(1);
  engine.LoadSceneNow(kInGameSceneName);
  // Only the first level opens with the help pages.
  const char* script = level == 1 ? "wait 1.5\nclick NextBtn\nclick PlayBtn\n" : "wait 1.5\n";
  ScenarioParse help = ScenarioRunner::Parse(script, "overhead_bench");
  std::ostringstream problems;
  if (ScenarioRunner(engine, problems, kFrame).Run(help.commands, "overhead_bench") != ScenarioRunner::kPassed) {
    std::cerr << problems.str();
    return nullptr;
  }
  AutoPlayer::Install(engine);
  return battle;
}

bool LevelGoesOn(Engine& engine) {
  engine.Step(1, kFrame);
  const GameManager* match = GameManager::instance;
  return match == nullptr || !match->levelEnded();
}

std::map<std::string, Totals>& Results() {
  static std::map<std::string, Totals> results;
  return results;
}

void Report(benchmark::State& state, const std::string& scene, Totals totals, size_t enemies = 0) {
  if (totals.steps == 0) return;
  state.counters["project_us_per_step"] = totals.project / static_cast<double>(totals.steps) * 1e6;
  state.counters["bare_us_per_step"] = totals.bare / static_cast<double>(totals.steps) * 1e6;
  state.counters["ratio"] = totals.ratio();
  if (enemies > 0) {
    // What the game spends per enemy and step beyond the physics.
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["game_us_per_enemy_step"] = totals.gameUsPerStep() / static_cast<double>(enemies);
  }
  totals.enemies = enemies;
  Results()[scene] = totals;
}

// How a level's line is edited for a scene.
struct LineEdit {
  int enemies = 0;         // 0: as shipped
  bool spawnGrid = false;  // spawn points of the bench's own, one per enemy
};

// A level played by the bot in chunks; a level that ends starts again (untimed).
void PlayLevelInChunks(benchmark::State& state, const std::string& scene, int level, LineEdit edit) {
  std::unique_ptr<EditedContent> content;
  bool roomy = true;
  if (edit.enemies > 0) {
    content = std::make_unique<EditedContent>(ShippedContent(), [&](std::string text) {
      text = WithEnemies(std::move(text), level, edit.enemies);
      if (!edit.spawnGrid) return text;
      LevelSetup setup = LevelCatalogue::Parse(text, "overhead_bench")[static_cast<size_t>(level - 1)];
      std::string grid = SpawnGrid(setup, edit.enemies);
      roomy = !grid.empty();
      return WithValue(text, level, "spawns", grid);
    });
  }
  if (!roomy) {
    state.SkipWithError("the arena has no room for that many spawn points");
    return;
  }
  int enemies = edit.enemies;
  const std::filesystem::path* root = content ? &content->dir() : nullptr;
  Totals totals;
  std::unique_ptr<Battle> battle;
  for (auto _ : state) {
    if (!battle) {
      battle = StartLevel(level, root);
      if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
      }
      // Settling, the first navigation bake and the bare world's first objects stay out of the figure.
      RunChunk(
          *battle, kChunkFrames, [&] { return LevelGoesOn(*battle->engine); }, nullptr);
    }
    Engine& engine = *battle->engine;
    Totals chunk;
    bool going = RunChunk(
        *battle, kChunkFrames, [&] { return LevelGoesOn(engine); }, &chunk);
    state.SetIterationTime(chunk.project);
    totals.project += chunk.project;
    totals.bare += chunk.bare;
    totals.steps += chunk.steps;
    if (LevelManager::instance != nullptr) enemies = static_cast<int>(LevelManager::instance->AiCars.size());
    if (!going) battle.reset();
  }
  Report(state, scene, totals, static_cast<size_t>(enemies));
}

void BM_Level1SixEnemies(benchmark::State& state) { PlayLevelInChunks(state, "level1-six-enemies", 1, {6}); }
BENCHMARK(BM_Level1SixEnemies)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1AsShipped(benchmark::State& state) { PlayLevelInChunks(state, "level1-as-shipped", 1, {}); }
BENCHMARK(BM_Level1AsShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level20SixEnemies(benchmark::State& state) { PlayLevelInChunks(state, "level20-six-enemies", 20, {}); }
BENCHMARK(BM_Level20SixEnemies)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game's share as enemies are added: level 20's arena and blocks with 6 to 100 tanks, each on
// a spawn point of the bench's own grid (the shipped line has eight points), so that every count
// plays on the same kind of points.
std::map<size_t, Totals>& EnemySeries() {
  static std::map<size_t, Totals> series;
  return series;
}

void BM_Level20WithEnemies(benchmark::State& state) {
  int enemies = static_cast<int>(state.range(0));
  const std::string scene = "level20-" + std::to_string(enemies) + "-enemies";
  PlayLevelInChunks(state, scene, 20, {enemies, true});
  if (auto found = Results().find(scene); found != Results().end())
    EnemySeries()[found->second.enemies] = found->second;
}
BENCHMARK(BM_Level20WithEnemies)->Arg(6)->Arg(20)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The physics bench's arena: 20 tanks driving round through 191 pillars, 100 rays a step.
void BM_Arena20Tanks(benchmark::State& state) {
  constexpr int kTanks = 20;
  constexpr int kRays = 100;
  Quiet();
  Battle battle;
  battle.engine = std::make_unique<Engine>();
  Engine& engine = *battle.engine;
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  ObserveBulletSteps(*engine.Service<PhysicsWorld>(), &battle.recorder);
  TestArenaOptions options;
  options.pillarCount = 200 - 9;
  BuildTestArena(engine, options);
  for (int i = 0; i < kTanks; ++i) {
    float angle = static_cast<float>(i) * 360.0f / kTanks;
    Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3{0, 0, 40};
    at.y = kTestTankRideHeight;
    Object& tank = BuildTestTank(engine, "Tank" + std::to_string(i), at, Quaternion::Euler(0, angle + 90, 0), {});
    if (auto* controller = tank.GetComponent<TankController>()) {
      controller->externalController = true;
      controller->SetInputs(0.7f, 0.25f);
    }
  }
  auto frame = [&] {
    engine.Step(1, Time::fixedDeltaTime());
    for (int i = 0; i < kRays; ++i) {
      float angle = static_cast<float>(i) * 3.6f;
      RaycastHit hit;
      benchmark::DoNotOptimize(
          Physics::Raycast({0, 1, 0}, Quaternion::Euler(0, angle, 0) * Vector3::forward(), hit, 60));
    }
    return true;
  };
  RunChunk(battle, 25, frame, nullptr);
  Totals totals;
  for (auto _ : state) {
    Totals chunk;
    RunChunk(battle, kChunkFrames, frame, &chunk);
    state.SetIterationTime(chunk.project);
    totals.project += chunk.project;
    totals.bare += chunk.bare;
    totals.steps += chunk.steps;
  }
  Report(state, "arena-20-tanks", totals);
}
BENCHMARK(BM_Arena20Tanks)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole game headless: each of the twenty levels from the end of its help pages until it ends
// (or is given up), every frame timed, the navigation meshes read back from where they are kept;
// each level's physics then replayed bare.
void BM_TwentyLevelsByTheBot(benchmark::State& state) {
  // As from the second play on: every level's mesh already kept (the first play bakes each once).
  for (int level = 1; level <= 20; ++level) {
    std::unique_ptr<Battle> battle = StartLevel(level, nullptr);
    if (!battle || !NavMesh::Bake()) {
      state.SkipWithError("the level's navigation mesh did not bake");
      return;
    }
  }
  Totals totals;
  int ended = 0;
  for (auto _ : state) {
    Totals run;
    for (int level = 1; level <= 20; ++level) {
      std::unique_ptr<Battle> battle = StartLevel(level, nullptr);
      if (!battle) {
        state.SkipWithError("the battle did not start");
        return;
      }
      Engine& engine = *battle->engine;
      double start = Time::time();
      bool going = true;
      while (going && Time::time() - start < kGiveUpAfter) {
        going = RunChunk(
            *battle, kChunkFrames, [&] { return LevelGoesOn(engine); }, &run);
      }
      ended += going ? 0 : 1;
    }
    state.SetIterationTime(run.project);
    totals.project += run.project;
    totals.bare += run.bare;
    totals.steps += run.steps;
  }
  state.counters["project_s_per_run"] = totals.project / static_cast<double>(state.iterations());
  state.counters["bare_s_per_run"] = totals.bare / static_cast<double>(state.iterations());
  state.counters["levels_ended"] = ended / static_cast<double>(state.iterations());
  Report(state, "twenty-levels", totals);
}
BENCHMARK(BM_TwentyLevelsByTheBot)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's share with more and more enemies on one level: per enemy, and for each enemy added
// since the count before. A share that grows linearly keeps the added enemy's cost about constant.
void PrintEnemyScaling() {
  const Totals* before = nullptr;
  for (const auto& count : EnemySeries()) {
    const Totals* totals = &count.second;
    std::printf("level20 %zu enemies game %.1f us/step, %.2f us per enemy-step", totals->enemies,
                totals->gameUsPerStep(), totals->gameUsPerStep() / static_cast<double>(totals->enemies));
    if (before != nullptr) {
      std::printf(
          ", %.2f us per step for each enemy added since %zu",
          (totals->gameUsPerStep() - before->gameUsPerStep()) / static_cast<double>(totals->enemies - before->enemies),
          before->enemies);
    }
    std::printf("\n");
    before = totals;
  }
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The figures of each scene's last run, for scripts and notes.
  for (const auto& [scene, totals] : tf::Results()) {
    std::printf("%s project %.1f us/step bare %.1f us/step steps %ld\n", scene.c_str(),
                totals.project / static_cast<double>(totals.steps) * 1e6,
                totals.bare / static_cast<double>(totals.steps) * 1e6, totals.steps);
  }
  for (const auto& [scene, totals] : tf::Results()) std::printf("%s ratio %.2f\n", scene.c_str(), totals.ratio());
  tf::PrintEnemyScaling();
  return 0;
}
