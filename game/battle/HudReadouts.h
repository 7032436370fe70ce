#pragma once
// The HUD's at-a-glance readouts beside the match controller's own: the rockets left in the gun,
// the health bar's colour (green, through yellow, to red), the shields left, and a hit marker that
// flashes over the crosshair when a shot takes health off an enemy.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class AiController;

class HudReadouts : public Component {
 public:
  static constexpr float kHitMarkerSeconds = 0.35f;

  Ref<Text> rocketCount;
  Ref<Image> healthBar;
  Ref<Text> shieldCount;
  Ref<Object> hitMarker;

  // Red when nearly empty, yellow at half, green when full.
  static Color HealthColour(float fill);

  void Start() override;
  void Update() override;

 private:
  struct EnemyTally {
    int32_t count = 0;       // every enemy tank there is, alive or not
    int32_t healthLeft = 0;  // the health of the living ones
  };
  EnemyTally CountEnemies();
  // Writes the number as the text's words; a text that already reads so is left alone.
  static void Show(Text& text, int value);

  std::vector<AiController*> enemies_;  // kept between frames so that the count allocates nothing
  int32_t lastEnemyHealth_ = -1;
  int32_t lastEnemyCount_ = -1;
  float hitMarkerLeft_ = 0;
};

}  // namespace tf
