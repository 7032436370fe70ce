#pragma once
// A crate in the arena that tanks drive over: a rocket crate gives the player two rockets or an
// enemy one, and a fresh rocket crate is sent after every rocket pickup; a shield crate raises an
// enemy's shield (the player's tank only hears the pick-up sound and leaves it standing). A crate
// drops in as a falling box and shows its landed look once it reaches the ground.

#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

class CollectableObject : public Component {
 public:
  enum class objectType { rocket = 0, shield = 1, booster = 2, flagCollectable = 3, flagDrop = 4 };
  static constexpr int kRocketsForPlayer = 2;
  static constexpr int kRocketsForEnemy = 1;

  objectType typeOfObject = objectType::rocket;
  Ref<Object> box;             // the falling look
  Ref<Object> Rocket;          // the landed look
  ObjectTemplate takenEffect;  // played where the crate is taken, when set

  void OnCollisionEnter(const Collision& collision) override;
  // A crate standing on the ground is a trigger that tanks drive through.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static Object& TankPart(Collider& collider);
  void Touched(Object& other, Collider* part);
  void PlayerTouched(Object& tank, Collider* part);
  void EnemyTouched(Object& tank);
  void Landed();
  void PickedUp();
  void PlayTakenEffect();

  bool taken_ = false;
  std::vector<Ref<Collider>> playerPartsInside_;
};

}  // namespace tf
