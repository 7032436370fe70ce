// Navigation agents: plan with the mesh, then either walk the path or steer whoever drives.
#include <cmath>
#include <limits>

#include "platform/navigation.h"

namespace tf {
namespace {

// Distance on the x/z plane. Height is left out so that an agent's pivot above or below the mesh
// does not count as distance to go.
float FlatDistance(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
  // A chaser sets its destination every step; a target that barely moved keeps the fresh path.
  bool keepPath =
      hasDestination_ && hasPath() && sinceReplan_ < repathInterval && Vector3::Distance(target, destination_) < 0.5f;
  // The new target is stored even when the path is kept, so the next call compares with this one
  // and not with the planned end. A target creeping 0.3 per call passes each time, until the age
  // limit forces a new plan.
  destination_ = target;
  hasDestination_ = true;
  if (!keepPath) Replan();
  return hasPath();
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  corners_.clear();
  partial_ = false;
}

void NavMeshAgent::Replan() {
  // Restarted before planning, so a failed plan also waits a full interval before Update tries
  // again.
  sinceReplan_ = 0;
  NavMeshPath path;
  if (!NavMesh::CalculatePath(AgentPosition(), destination_, path)) {
    corners_.clear();
    partial_ = false;
    return;
  }
  corners_ = std::move(path.corners);
  partial_ = path.status == NavMeshPathStatus::Partial;
  DropReachedCorners();
}

void NavMeshAgent::DropReachedCorners() {
  // Keep the start corner (index 0) as the agent's own place; drop reached corners after it.
  while (corners_.size() > 2 && FlatDistance(AgentPosition(), corners_[1]) <= cornerRadius) {
    corners_.erase(corners_.begin() + 1);
  }
  if (!corners_.empty()) corners_[0] = AgentPosition();
}

// Measured from where the agent is now through the corners still ahead: 3 to the next corner and 4
// beyond it give 7. Without a path it is infinite, so a test for being close enough cannot pass by
// mistake.
float NavMeshAgent::remainingDistance() const {
  if (!hasPath()) return std::numeric_limits<float>::infinity();
  float total = FlatDistance(AgentPosition(), corners_[1]);
  for (size_t i = 2; i < corners_.size(); ++i) total += FlatDistance(corners_[i - 1], corners_[i]);
  return total;
}

Vector3 NavMeshAgent::desiredVelocity() const {
  if (!hasPath() || remainingDistance() <= std::max(stoppingDistance, 0.05f)) return Vector3::zero();
  Vector3 towards = corners_[1] - AgentPosition();
  towards.y = 0;
  return towards.normalized() * speed;
}

// Looks for the mesh up to one agent height away, then demands that the point found lies within
// the agent's radius horizontally.
bool NavMeshAgent::isOnNavMesh() const {
  NavMeshHit hit;
  NavigationService* service = NavMesh::Service();
  float reach = service ? service->settings.agentHeight : 2.0f;
  if (!NavMesh::SamplePosition(AgentPosition(), hit, reach)) return false;
  return FlatDistance(hit.position, AgentPosition()) <= radius;
}

void NavMeshAgent::Warp(Vector3 position) {
  transform().SetPosition(position);
  if (hasDestination_) Replan();
}

void NavMeshAgent::Update() {
  if (!hasDestination_) return;
  float dt = Time::deltaTime();
  sinceReplan_ += dt;
  // When something else moves the object, only the plan is kept up: a new path at each interval,
  // and corners dropped as the driver passes them.
  if (!updatePosition) {
    if (sinceReplan_ >= repathInterval) Replan();
    DropReachedCorners();
    return;
  }
  if (!hasPath()) return;
  // Walk along the corners, spending this frame's distance.
  float budget = speed * dt;
  Vector3 position = AgentPosition();
  float stopAt = std::max(stoppingDistance, 0.0f);
  while (budget > 0 && corners_.size() >= 2) {
    float left = remainingDistance();
    if (left <= stopAt) break;
    Vector3 next = corners_[1];
    float toNext = Vector3::Distance(position, next);
    float step = std::min({budget, toNext, left - stopAt});
    // The guard avoids dividing by zero on a corner the agent already stands on. The step is then
    // 0, yet the corner is dropped below, so the loop still moves on.
    position = toNext > 1e-6f ? position + (next - position) * (step / toNext) : next;
    transform().SetPosition(position);
    budget -= step;
    if (step >= toNext - 1e-5f) {
      // The last corner is kept on arrival, because remainingDistance() reads corners_[1].
      if (corners_.size() == 2) {
        corners_[0] = position;
        break;
      }
      corners_.erase(corners_.begin() + 1);
    }
    corners_[0] = position;
  }
}

}  // namespace tf
