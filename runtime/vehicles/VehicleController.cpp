// The vehicle controller: drives from its driver's inputs, boosts on demand, and takes dents from hard
// knocks when damage is on.
#include <algorithm>
#include <cmath>

#include "platform/tags.h"
#include "platform/vehicle_controller.h"
#include "runtime/vehicles/TrackDrive.h"

namespace tf {
namespace {

// Drives the body from the latest inputs and dents the hull's parts on hard knocks. Awake lists
// the descendants, parents before children and the vehicle itself left out, each with its local
// rest position; Dent and Repair work from that list, so it must be filled first. OnCollisionEnter
// reduces a knock to one point, one direction and one amount for Dent. Boost only starts a timer,
// which FixedUpdate runs down together with NoS.
void CollectParts(Object& object, std::vector<Object*>& out) {
  for (Transform* child : object.transform().children()) {
    out.push_back(&child->gameObject());
    CollectParts(child->gameObject(), out);
  }
}

}  // namespace

void VehicleController::Awake() {
  std::vector<Object*> objects;
  CollectParts(gameObject(), objects);
  for (Object* object : objects) parts_.push_back({object, object->transform().localPosition()});
}

void VehicleController::Boost() {
  // A boost already under way is not prolonged by a second call.
  if (!useNOS || NoS <= 0 || boosting()) return;
  boostLeft_ = boostDuration;
}

void VehicleController::Drive(const VehicleInputs& inputs) {
  // Kept before the early return, so inputs_ holds the last request even when nothing is driven.
  inputs_ = inputs;
  Rigidbody* body = GetComponent<Rigidbody>();
  if (body == nullptr || !isActiveAndEnabled() || !canControl) return;
  VehicleInputs applied = inputs;
  if (!engineRunning) applied = {0, 0, 1};
  ApplyTrackDrive(*body, drive, applied, speedMultiplier(), Time::deltaTime());
}

float VehicleController::forwardSpeed() const {
  Rigidbody* body = GetComponent<Rigidbody>();
  return body ? ForwardSpeed(*body) : 0;
}

void VehicleController::ResetVehicle() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) StandUpright(*body);
}

void VehicleController::FixedUpdate() {
  float dt = Time::deltaTime();
  if (boosting()) {
    boostLeft_ = std::max(0.0f, boostLeft_ - dt);
    NoS = std::max(0.0f, NoS - nosConsumption * dt);
    // An empty tank ends the boost early: with NoS 1, consumption 30 and steps of 0.02 s, each
    // step takes 0.6, so the second step stops it.
    if (NoS <= 0) boostLeft_ = 0;
  } else {
    NoS = std::min(100.0f, NoS + nosRegeneration * dt);
  }
}

void VehicleController::Update() {
  if (Image* bar = nosBar.get()) bar->fillAmount = Mathf::Clamp01(NoS / 100);
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
  if (!useDamage || collision.contacts.empty()) return;
  float speed = collision.relativeVelocity.magnitude();
  if (speed < damageThreshold) return;
  // The knock lands in the middle of the touching points; the normal points into this vehicle and the
  // parts are pushed that way.
  Vector3 point, normal;
  for (const ContactPoint& contact : collision.contacts) {
    point += contact.point;
    normal += contact.normal;
  }
  point = point / static_cast<float>(collision.contacts.size());
  // Only the speed above the threshold counts: 8 against a threshold of 5 with multiplier 0.1
  // gives 0.3.
  float amount = (speed - damageThreshold) * damageMultiplier;
  totalDamage += amount;
  Dent(point, normal.normalized(), amount);
}

void VehicleController::Dent(Vector3 point, Vector3 push, float amount) {
  for (Part& part : parts_) {
    Object* object = part.object.get();
    if (object == nullptr || object->CompareTag(tags::kTurretObject)) continue;
    Transform& t = object->transform();
    if (Vector3::Distance(t.position(), point) > damageRadius) continue;
    Transform* parent = t.parent();
    // Positions here are relative to the parent, so the world push is turned into the parent's
    // frame first.
    Vector3 localPush = parent ? parent->InverseTransformDirection(push) : push;
    Vector3 moved = t.localPosition() + localPush * amount;
    Vector3 offset = moved - part.original;
    // Measured from the rest position, so repeated knocks cannot add up past the limit: with a
    // maximum of 0.5, an offset of 0.8 is cut to 0.5 in the same direction.
    if (offset.magnitude() > maximumDamage) offset = offset.normalized() * maximumDamage;
    t.SetLocalPosition(part.original + offset);
  }
}

void VehicleController::Repair() {
  for (Part& part : parts_) {
    if (Object* object = part.object.get()) object->transform().SetLocalPosition(part.original);
  }
  totalDamage = 0;
}

}  // namespace tf
