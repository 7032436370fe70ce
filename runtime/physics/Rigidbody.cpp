// Rigid bodies: the component side. Everything that moves the body goes through the world's handle;
// outside a world the velocities are kept until the body joins one.
#include "platform/physics.h"

namespace tf {
namespace {
PhysicsWorld* WorldOf(const Component& component) { return component.gameObject().engine().Service<PhysicsWorld>(); }
}  // namespace

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->AddBody(*this);
}

// The handle is dropped even without a world, so a disabled component does not keep using it. This
// plain reset saves no velocities; that takes AttachBody(nullptr) while the handle is still valid.
void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->RemoveBody(*this);
  body_ = nullptr;
}

// Detaching reads the velocities from the old body, so it must still be alive during this call.
// Attaching applies the pending ones: a velocity of (0, 0, 5) set before the body exists is handed
// over here.
void Rigidbody::AttachBody(PhysicsBody* body) {
  if (body_ != nullptr && body == nullptr) {
    pendingVelocity_ = body_->velocity();
    pendingAngularVelocity_ = body_->angularVelocity();
  }
  body_ = body;
  if (body_ != nullptr) {
    body_->SetVelocity(pendingVelocity_);
    body_->SetAngularVelocity(pendingAngularVelocity_);
  }
}

// The pending value counts only without a body. While one is attached it may be out of date.
Vector3 Rigidbody::velocity() const { return body_ ? body_->velocity() : pendingVelocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (body_) {
    body_->SetVelocity(velocity);
  } else {
    pendingVelocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? body_->angularVelocity() : pendingAngularVelocity_; }

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (body_) {
    body_->SetAngularVelocity(radiansPerSecond);
  } else {
    pendingAngularVelocity_ = radiansPerSecond;
  }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // A force without a body is dropped, not kept for later as velocities are.
  if (body_) body_->AddForce(force, mode);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (body_) body_->AddForceAtPosition(force, worldPoint, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (body_) body_->AddTorque(torque, mode);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  AddTorque(transform().TransformDirection(localTorque), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Without a body each point gets the pending linear velocity, with no part from the spin.
  return body_ ? body_->GetPointVelocity(worldPoint) : pendingVelocity_;
}

}  // namespace tf
