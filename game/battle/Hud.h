#pragma once
// The battle HUD: health bar, kill, score and rank labels, the shoot and shield buttons, the
// capture-flag slots and the boost bar. Its shield and boost buttons forward to the match controller.
// The crosshair marks the screen centre, where the gun shoots; the hit marker flashes round it for a
// moment when a shot meets an enemy tank (a shot that meets anything else bursts where it struck).

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class Hud : public Component {
 public:
  Ref<Image> healthBar;
  Ref<Text> killCountTxt;
  Ref<Text> levelScoreTxt;
  Ref<Text> rankTxt;
  Ref<Object> shootButton;
  Ref<Object> shieldButton;  // its image is dimmed once a shield has been used
  std::vector<Ref<Object>> captureFlagsObjects;
  std::vector<Ref<Object>> captureFlagImages;
  Ref<Image> nosBar;
  Ref<Object> crosshair;
  Ref<Object> hitMarker;

  static constexpr float kHitMarkerTime = 0.35f;  // seconds of game time

  static Hud* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Lights the flag image of slot flagNum (0-based); a slot the HUD lacks is ignored.
  void EnableFlag(int flagNum);
  void Shield();
  void Boost();
  // Flashes the hit marker; a second hit while it shows starts its time again.
  void ShowHitMarker();
  void HideHitMarker();
};

}  // namespace tf
