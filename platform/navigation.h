#pragma once
// Navigation meshes of the engine: a walkable surface baked from the level's static colliders, path
// queries over it, and agents that follow a path to a destination.
//
// The mesh is baked on demand: the first query after the static geometry changed (a level was built,
// a wall moved) bakes it again from every static solid collider of the loaded scenes. A level's
// geometry is therefore baked once, when its first agent asks for a path after the level loads.

#include <cstdint>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace tf {

// What the bake assumes about the vehicles that drive on the mesh; distances in world units.
struct NavMeshBuildSettings {
  float agentRadius = 1.2f;  // the walkable area keeps this far from walls
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.5f;
  float agentMaxSlope = 40;  // degrees
  float cellSize = 0.5f;     // horizontal resolution of the bake
  float cellHeight = 0.2f;
  int layerMask = Layers::kAll;  // colliders on other layers are left out of the bake
};

struct NavMeshHit {
  Vector3 position;  // the nearest point on the mesh
  float distance = 0;
};

// What a bake reads: the surfaces of the static colliders and the solids they fill.
struct NavMeshSource {
  TriangleMesh triangles;
  std::vector<SolidVolume> solids;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path as the corners of straight segments, start and end included.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

// The backend that bakes meshes and answers queries. An engine service; without one, agents stand still.
class NavigationService : public EngineSystem {
 public:
  // Bakes from world-space geometry; false (with a log line) when nothing walkable comes out, in
  // which case the previous mesh is dropped.
  virtual bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) = 0;
  virtual void Clear() = 0;
  virtual bool hasMesh() const = 0;
  // A path from the mesh point nearest `from` to the one nearest `to`; Partial when `to` cannot be reached.
  virtual bool FindPath(Vector3 from, Vector3 to, NavMeshPath& path) = 0;
  // The nearest point on the mesh within maxDistance (horizontally; a little more vertically).
  virtual bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) = 0;

  NavMeshBuildSettings settings;
  // The static geometry version that the mesh was baked from (0: never baked).
  uint64_t bakedVersion = 0;
};

// The engine-wide facade. Every call bakes first when the static geometry changed.
class NavMesh {
 public:
  // Bakes now from the static solid colliders of the loaded scenes; false when nothing is walkable.
  static bool Bake();
  static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
  static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
  // The running engine's service, or null.
  static NavigationService* Service();
  // Collects what a bake would use.
  static NavMeshSource CollectStaticGeometry(int layerMask);
};

// Follows a path on the mesh towards a destination. With updatePosition the agent moves its own
// object; without it (a vehicle, moved by its body) it only plans from where its object is and
// tells the driver which way to go through desiredVelocity.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float stoppingDistance = 0;   // the agent stops this far from the destination
  float radius = 0.5f;          // how far off the mesh the agent still counts as on it
  float cornerRadius = 1.0f;    // a corner this close counts as reached
  float repathInterval = 0.5f;  // seconds between fresh paths while the object moves on its own
  bool updatePosition = true;

  // Plans a path to the destination; false when the agent or the destination is off the mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  bool hasPath() const { return corners_.size() >= 2; }
  bool pathPartial() const { return partial_; }
  const std::vector<Vector3>& pathCorners() const { return corners_; }
  void ResetPath();
  // Where it wants to go now: towards the next corner at `speed`, zero within stoppingDistance.
  Vector3 desiredVelocity() const;
  // Along the path from the agent to the destination; infinity without a path.
  float remainingDistance() const;
  bool isOnNavMesh() const;
  // Moves the agent to a point (its object too) and forgets the path's progress.
  void Warp(Vector3 position);

  void Update() override;

 private:
  Vector3 AgentPosition() const { return transform().position(); }
  void Replan();
  void DropReachedCorners();

  Vector3 destination_;
  bool hasDestination_ = false;
  bool partial_ = false;
  std::vector<Vector3> corners_;  // corners_[0] is where the agent was when it last planned
  float sinceReplan_ = 0;
};

}  // namespace tf
