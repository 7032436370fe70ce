// The rigid body handle that Rigidbody forwards to: velocities, forces, impulses and torques on Bullet.
#include "backends/physics_bullet/BulletConvert.h"
#include "backends/physics_bullet/BulletEntries.h"

namespace tf {

namespace {
// Applies velocities, forces and torques to a Bullet rigid body and reads its motion back. The
// calls that change motion share one pattern: they do nothing on a kinematic body, refresh the
// axis factors from the current constraints, apply the change, then wake the body. A frozen axis
// becomes a factor of 0 and a free one a factor of 1, which cancels motion along or about it.
float Keep(RigidbodyConstraints set, RigidbodyConstraints flag) { return HasConstraint(set, flag) ? 0.0f : 1.0f; }
}  // namespace

btVector3 LinearFactor(RigidbodyConstraints c) {
  return {Keep(c, RigidbodyConstraints::FreezePositionX), Keep(c, RigidbodyConstraints::FreezePositionY),
          Keep(c, RigidbodyConstraints::FreezePositionZ)};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return {Keep(c, RigidbodyConstraints::FreezeRotationX), Keep(c, RigidbodyConstraints::FreezeRotationY),
          Keep(c, RigidbodyConstraints::FreezeRotationZ)};
}

// Called before every change, so constraints edited since the last one take effect. Without
// settings the body keeps the factors it has.
void BulletBodyHandle::RefreshFactors() {
  if (settings == nullptr) return;
  rb->setLinearFactor(LinearFactor(settings->constraints));
  rb->setAngularFactor(AngularFactor(settings->constraints));
}

Vector3 BulletBodyHandle::velocity() const { return FromBt(rb->getLinearVelocity()); }

void BulletBodyHandle::SetVelocity(Vector3 velocity) {
  if (kinematic) return;
  RefreshFactors();
  // Bullet stores a velocity as given, so the factor is applied by hand: (3, 5, 0) with Y frozen
  // becomes (3, 0, 0).
  rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
  // A sleeping body is not simulated, so without this the new velocity would have no effect until
  // something else woke it.
  rb->activate(true);
}

Vector3 BulletBodyHandle::angularVelocity() const { return FromBt(rb->getAngularVelocity()); }

void BulletBodyHandle::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (kinematic) return;
  RefreshFactors();
  rb->setAngularVelocity(ToBt(radiansPerSecond) * rb->getAngularFactor());
  rb->activate(true);
}

void BulletBodyHandle::AddForce(Vector3 force, ForceMode mode) {
  if (kinematic) return;
  RefreshFactors();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: an acceleration of 2 on mass 4 is
      // applied as a force of 8.
      rb->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb->applyCentralImpulse(f * mass);
      break;
  }
  rb->activate(true);
}

void BulletBodyHandle::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (kinematic) return;
  RefreshFactors();
  btVector3 f = ToBt(force);
  // Bullet wants the point as an offset from the centre of mass in world axes; a zero offset
  // pushes without turning.
  btVector3 arm = ToBt(worldPoint) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(f * mass, arm);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      rb->applyImpulse(f * mass, arm);
      break;
  }
  rb->activate(true);
}

void BulletBodyHandle::AddTorque(Vector3 torque, ForceMode mode) {
  if (kinematic) return;
  RefreshFactors();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb->applyTorque(t);
      break;
    case ForceMode::Impulse:
      rb->applyTorqueImpulse(t);
      break;
    // Mass-free modes change the spin directly, as if the body were a unit sphere.
    case ForceMode::Acceleration:
      // Acceleration is spread over time, so one call adds one fixed step's share: 10 at a step of
      // 0.02 adds 0.2 radians per second.
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
      break;
  }
  rb->activate(true);
}

Vector3 BulletBodyHandle::GetPointVelocity(Vector3 worldPoint) const {
  // Despite Bullet's name for it, the local point is a world-axis offset from the centre of mass;
  // the result adds the spin's share at that offset to the linear velocity.
  return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
}

}  // namespace tf
