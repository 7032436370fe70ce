#pragma once
// A rocket body on the player's side: it flies straight at a fixed speed for at most two seconds
// and bursts on the first thing it touches other than the player's own tank; an enemy tank it
// touches is blown up (unless shielded).

#include <memory>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

class PlayerRocket : public Component {
 public:
  static constexpr float kLifeTime = 2.0f;
  static constexpr float kBlastVolume = 0.5f;

  float bulletSpeed = 60;
  ObjectTemplate blastParticle;
  std::shared_ptr<AudioClip> blastSound;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void PlayBlastSound();

  Ref<AudioSource> sound_;
  Ref<Rigidbody> body_;
};

}  // namespace tf
