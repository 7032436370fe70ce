/*
 * Turns obstacle-ray hits into attacks on the player. A wide right hit goes to FiringRay, which
 * sets or clears the launcher's target and asks for a shot. The other rays handled here can only
 * set canDamageThis on the player's tank, and nothing here clears that flag again.
 */
#include "game/battle/EnemyDriver.h"

#include "game/battle/AiLauncher.h"
#include "game/battle/PlayerController.h"
#include "platform/tags.h"

namespace tf {
namespace {

bool TaggedPlayer(const Object& object) { return object.CompareTag(tags::kPlayer); }
bool TaggedPlayerCar(const Object& object) { return object.CompareTag(tags::kPlayerCar); }

}  // namespace

void EnemyDriver::OnObstacleRay(ObstacleRay ray, const RaycastHit* hit) {
  if (hit == nullptr) return;  // a miss leaves the turret's target as it was
  const Object& touched = hit->gameObject();
  switch (ray) {
    case ObstacleRay::WideRight:
      FiringRay(*hit);
      break;
    case ObstacleRay::SideRight:
      // The side ray touches the tank's root itself, so it arms that tank.
      if (TaggedPlayerCar(touched)) ArmRamming(touched.GetComponent<PlayerController>());
      break;
    case ObstacleRay::WideLeft:
    case ObstacleRay::TightRight:
    case ObstacleRay::TightLeft:
    case ObstacleRay::SideLeft:
      // The ray touched an object tagged as the player, so the tank holding the PlayerController
      // is looked up by its own tag.
      if (TaggedPlayer(touched)) ArmRamming(PlayerTank());
      break;
  }
}

void EnemyDriver::FiringRay(const RaycastHit& hit) {
  Object& touched = hit.gameObject();
  auto* launcher = GetComponent<AiLauncher>();
  if (!TaggedPlayer(touched) && !TaggedPlayerCar(touched)) {
    // Hitting anything but the player drops the target, whereas a miss keeps it.
    if (launcher != nullptr) launcher->target = Ref<Object>();
    return;
  }
  // Ramming is armed before the launcher check, so an enemy without a launcher still arms it.
  ArmRamming(PlayerTank());
  if (launcher == nullptr) return;
  launcher->target = &touched;
  launcher->Shoot();
}

PlayerController* EnemyDriver::PlayerTank() const {
  Object* tank = gameObject().engine().FindWithTag(tags::kPlayerCar);
  return tank != nullptr ? tank->GetComponent<PlayerController>() : nullptr;
}

void EnemyDriver::ArmRamming(PlayerController* player) {
  if (player != nullptr) player->canDamageThis = true;
}

}  // namespace tf
