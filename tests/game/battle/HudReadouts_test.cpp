// The battle HUD's readouts and the minimap's plan of the arena, in the game's own battle scene.
#include "game/battle/HudReadouts.h"

#include "content/scenes/BattleBuilders.h"
#include "game/battle/BattleFixture.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace tf {
namespace {

class HudReadoutsTest : public testing::BattleFixture {
 protected:
  HudReadouts& readouts() { return *engine().FindObjectOfType<HudReadouts>(); }
  // Switched on by the readouts; it is seen when the fire controls it sits in are.
  bool HitMarkerShown() { return readouts().hitMarker->activeSelf(); }
};

TEST_F(HudReadoutsTest, RocketsAndShieldsLeftAreShownAsTheyChange) {
  StartLevel(1);
  Frames(1);
  EXPECT_EQ(readouts().rocketCount->text, std::to_string(gun().currentAmmo));
  gun().currentAmmo = 0;
  Frames(1);
  EXPECT_EQ(readouts().rocketCount->text, "0");
  EXPECT_GT(readouts().rocketCount->color.r, readouts().rocketCount->color.g);  // an empty gun shows red
  auto& shield = *match().playerCar->GetComponent<PlayerShield>();
  std::string before = readouts().shieldCount->text;
  shield.Shield();
  Frames(1);
  EXPECT_EQ(readouts().shieldCount->text, std::to_string(shield.shieldCount));
  EXPECT_NE(readouts().shieldCount->text, before);
}

TEST_F(HudReadoutsTest, AHitOnAnEnemyFlashesTheHitMarkerBriefly) {
  StartLevel(1);
  Advance(2);  // the enemies are alive from their first frames
  EXPECT_FALSE(HitMarkerShown());
  Enemy(1).Damage(1);
  Frames(1);
  EXPECT_TRUE(HitMarkerShown());
  Advance(HudReadouts::kHitMarkerSeconds + 0.1f);
  EXPECT_FALSE(HitMarkerShown());
}

TEST_F(HudReadoutsTest, HealthBarTurnsFromGreenThroughYellowToRed) {
  struct Case {
    float fill;
    bool greenest, reddest;
  };
  for (Case c : {Case{1, true, false}, Case{0.1f, false, true}, Case{-1, false, true}}) {
    Color colour = HudReadouts::HealthColour(c.fill);
    EXPECT_EQ(colour.g > colour.r, c.greenest) << c.fill;
    EXPECT_EQ(colour.r > colour.g + 0.3f, c.reddest) << c.fill;
  }
  Color half = HudReadouts::HealthColour(0.5f);
  EXPECT_GT(half.r, 0.8f);
  EXPECT_GT(half.g, 0.7f);  // yellow
}

// The minimap camera sees the arena's walls and cover as markers; the battle camera does not.
TEST_F(HudReadoutsTest, TheMinimapSeesTheArenasLayoutAndTheBattleCameraDoesNot) {
  StartLevel(1);
  Object* markers = engine().FindObject("Level1", true)->transform().Find("MinimapMarkers") != nullptr
                        ? &engine().FindObject("Level1", true)->transform().Find("MinimapMarkers")->gameObject()
                        : nullptr;
  ASSERT_NE(markers, nullptr);
  const LevelSetup level = LevelCatalogue::Load().front();
  int cover = 0;
  for (Transform* child : markers->transform().children()) {
    EXPECT_EQ(child->gameObject().layer(), Layers::kMiniCamObject) << child->gameObject().name();
    cover += child->gameObject().name().rfind("CoverMark", 0) == 0;
  }
  EXPECT_EQ(cover, static_cast<int>(level.blocks.size()));
  // The four walls read alike from above: one colour, unlit, so no side glares and none fades.
  const Material& north =
      markers->transform().Find("WallNorthMark")->gameObject().GetComponent<MeshRenderer>()->material;
  for (const char* wall : {"WallSouthMark", "WallEastMark", "WallWestMark"}) {
    const Material& look = markers->transform().Find(wall)->gameObject().GetComponent<MeshRenderer>()->material;
    EXPECT_EQ(look.color, north.color) << wall;
    EXPECT_FLOAT_EQ(look.emission, 1) << wall;
  }
  EXPECT_FLOAT_EQ(north.emission, 1);
  // The floor under the markers leans towards the theme's ground (green in the first arena).
  Transform* ground = markers->transform().Find("GroundMark");
  ASSERT_NE(ground, nullptr);
  Color floor = ground->gameObject().GetComponent<MeshRenderer>()->material.color;
  EXPECT_GT(floor.g, floor.b);
  EXPECT_LT(floor.r + floor.g + floor.b, north.color.r + north.color.g + north.color.b);
  Camera* minimap = engine().FindObject("MiniMapCam")->GetComponent<Camera>();
  EXPECT_NE(minimap->cullingMask & Layers::Mask(Layers::kMiniCamObject), 0);
  EXPECT_EQ(match().Cam->cullingMask & Layers::Mask(Layers::kMiniCamObject), 0);
}

// The level card's picture is the arena's plan: cover where the level puts its blocks, the open
// floor elsewhere, and the player's start at the south end.
TEST_F(HudReadoutsTest, TheArenaPlanShowsCoverWhereTheLevelHasIt) {
  const LevelSetup level = LevelCatalogue::Load().front();
  const int size = 200;
  auto plan = DrawArenaPlan(level, size);
  ASSERT_EQ(plan->width, size);
  auto pixel = [&](float x, float z) {
    float margin = size * 0.06f, scale = (size - 2 * margin) / level.arenaSize, half = level.arenaSize / 2;
    int px = static_cast<int>(margin + (x + half) * scale), py = static_cast<int>(margin + (half - z) * scale);
    const uint8_t* p = &plan->rgba[(static_cast<size_t>(py) * size + static_cast<size_t>(px)) * 4];
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  const ArenaBlock& block = level.blocks.front();
  Color onCover = pixel(block.x, block.z);
  Color open = pixel(block.x, block.z - block.depth / 2 - 6);
  EXPECT_GT(std::abs(onCover.r - open.r) + std::abs(onCover.g - open.g) + std::abs(onCover.b - open.b), 0.15f);
  Color start = pixel(kPlayerStart.x, kPlayerStart.z);
  EXPECT_GT(start.g, start.r + 0.3f);
  EXPECT_FLOAT_EQ(start.a, 1);
}

}  // namespace
}  // namespace tf
