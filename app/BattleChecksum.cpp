/*
 * Folds the state of a running battle into one 64-bit number by feeding raw bytes through a
 * running hash. BattleChecksum adds the frame and time, the scene name, both groups of tanks and
 * then the match's counts. Each byte alters the hash that the next one meets, so the order of the
 * calls, and of the tanks within a group, is part of the result.
 */
#include "app/BattleChecksum.h"

#include <cstring>
#include <string>

#include "game/battle/GameManager.h"
#include "game/battle/PlayerController.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/tags.h"

namespace tf {
namespace {

// FNV-1a: enough to tell states apart, and a few nanoseconds per value.
class Fingerprint {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
  }
  // Hashes the bytes as they lie in memory, so it suits plain values without padding; even 0.0f
  // and -0.0f count as different.
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

void AddTanks(Fingerprint& print, const Engine& engine, const char* tag) {
  for (Object* tank : engine.FindObjectsWithTag(tag)) {
    const Transform& at = tank->transform();
    print.Add(at.position());
    Quaternion facing = at.rotation();
    print.Add(facing.x);
    print.Add(facing.y);
    print.Add(facing.z);
    print.Add(facing.w);
    // A tank without a body adds nothing here, not a zero velocity.
    if (const Rigidbody* body = tank->GetComponent<Rigidbody>()) print.Add(body->velocity());
  }
}

}  // namespace

uint64_t BattleChecksum(const Engine& engine) {
  Fingerprint print;
  print.Add(Time::frameCount());
  print.Add(Time::time());
  print.Add(engine.activeScene().name);
  AddTanks(print, engine, tags::kPlayerCar);
  AddTanks(print, engine, tags::kAiCar);
  if (const GameManager* match = GameManager::instance) {
    print.Add(GameManager::killCount);
    print.Add(GameManager::levelScore);
    print.Add(match->playerRank);
    print.Add(match->levelEnded());
    if (const PlayerController* player = match->Player()) print.Add(player->playerHealth);
  }
  return print.value();
}

}  // namespace tf
