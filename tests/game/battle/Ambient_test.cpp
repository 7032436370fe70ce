// The minimap camera, the blinking marker and the decorative motions: where their timing or their
// geometry could go wrong.
#include <cmath>

#include "game/battle/ArrowMArk.h"
#include "game/battle/DummyScript.h"
#include "game/battle/MiniMapCam.h"
#include "game/battle/ObjectRotate.h"
#include "game/battle/RotateTowardsExample.h"
#include "game/battle/TilingAnimation.h"
#include "platform/render.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Steps a running engine and checks small moving parts of the battle against values worked out
// from elapsed time. The minimap and fill tests load level 2 and look up objects the scene built;
// the others create an object, add the component and set its fields by hand. Advance moves game
// time, while Frames steps a count of frames even when time stands still, so the pause check has
// to use Frames.
class AmbientTest : public BattleFixture {};

TEST_F(AmbientTest, MinimapCameraFollowsThePlayersArrowAtItsOwnHeight) {
  StartLevel(2);
  Object& rig = *engine().FindObject("MiniMapCam");
  // The height of 50 is far from the arrow's, so the later check on y tells a camera that keeps
  // its own height from one that copies the arrow's.
  rig.transform().SetPosition({0, 50, 0});
  Object& arrow = *engine().FindWithTag("PlayerArrow");
  ASSERT_TRUE(arrow.transform().IsChildOf(match().playerCar->transform()));
  Advance(0.2f);
  match().playerCar->transform().SetPosition({10, 0.6f, -5});
  match().playerCar->transform().SetRotation(Quaternion::identity());
  Frames(1);
  Vector3 at = rig.transform().position();
  Vector3 mark = arrow.transform().position();
  EXPECT_NEAR(at.x, mark.x, 0.01f);
  EXPECT_NEAR(at.z, mark.z, 0.01f);
  EXPECT_FLOAT_EQ(at.y, 50);
  EXPECT_EQ(rig.GetComponent<MiniMapCam>()->target.get(), &arrow);
}

TEST_F(AmbientTest, MarkerBlinksInEqualPhasesAndAPauseFreezesIt) {
  Object& holder = engine().CreateObject("Marker");
  Object& arrow = engine().CreateObject("Arrow", &holder.transform());
  auto& blink = holder.AddComponent<ArrowMArk>();
  blink.go_arrow = &arrow;
  blink.Delay = 0.5f;
  Frames(1);  // started
  struct Sample {
    float at;
    bool shown;
  };
  // The samples sit 0.05 s either side of the switches at 0.5, 1.0 and 1.5 s, so a frame of
  // rounding cannot change the result.
  const Sample samples[] = {{0.45f, true}, {0.55f, false}, {0.95f, false}, {1.05f, true},
                            {1.45f, true}, {1.55f, false}, {2.05f, true}};
  float elapsed = 0;
  for (const Sample& s : samples) {
    Advance(s.at - elapsed);
    elapsed = s.at;
    EXPECT_EQ(arrow.activeSelf(), s.shown) << "at " << s.at;
  }
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(arrow.activeSelf());
  Time::SetTimeScale(1);
  // The phase shown since 2.0 s had used 0.05 s before the pause, so 0.45 s more brings it to its
  // end. A phase restarted by the pause would still be showing here.
  Advance(0.45f);
  EXPECT_FALSE(arrow.activeSelf());
}

TEST_F(AmbientTest, TurningTowardsATargetKeepsToItsRateAndWithoutOneNothingMoves) {
  Object& lamp = engine().CreateObject("Lamp");
  auto& turn = lamp.AddComponent<RotateTowardsExample>();
  turn.speed = Mathf::PI / 2;  // a quarter turn a second
  Advance(0.5f);
  EXPECT_LT(Quaternion::Angle(lamp.transform().rotation(), Quaternion::identity()), 0.01f);
  Object& mark = engine().CreateObject("Mark");
  mark.transform().SetPosition({0, 0, -10});  // straight behind
  turn.target = &mark;
  Advance(1.0f);
  EXPECT_NEAR(Vector3::Angle(lamp.transform().forward(), {0, 0, 1}), 90, 2);
  EXPECT_NEAR(lamp.transform().up().y, 1, 0.01f);  // upright with the world
  // That makes 2.1 s in all, or 189 degrees at this rate, so the lamp must stop on the mark at 180
  // and not swing past it.
  Advance(1.1f);
  EXPECT_NEAR(Vector3::Angle(lamp.transform().forward(), {0, 0, -1}), 0, 0.5f);
}

TEST_F(AmbientTest, ConstantSpinAndBreathingTextureFollowGameTime) {
  Object& sails = engine().CreateObject("Sails");
  sails.AddComponent<ObjectRotate>();
  Object& bubble = CreatePrimitive(PrimitiveType::Sphere, "Bubble");
  bubble.AddComponent<TilingAnimation>();
  Frames(1);
  Material& material = bubble.GetComponent<MeshRenderer>()->material;
  Vector2 start = material.GetTextureScale(Material::kMainTexture);
  EXPECT_NEAR(start.x, 1.1f, 0.01f);
  EXPECT_NEAR(start.y, 1.0f, 0.01f);
  Advance(Mathf::PI / 2);
  Vector2 quarter = material.GetTextureScale(Material::kMainTexture);
  EXPECT_NEAR(quarter.x, 1.0f, 0.01f);
  EXPECT_NEAR(quarter.y, 1.1f, 0.01f);
  // About 1.59 s of spinning at -30 degrees a second about the world's Z axis.
  Vector3 right = sails.transform().right();
  float turned = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
  // The extra 1/60 s is the single frame stepped before the first reading: 1.587 s at -30 degrees
  // a second gives about -47.6 degrees.
  EXPECT_NEAR(turned, -30 * (Mathf::PI / 2 + 1.0f / 60), 1.0f);
  EXPECT_NEAR(sails.transform().forward().z, 1, 1e-4f);
}

TEST_F(AmbientTest, HudFillTweensOnceFromEmptyToHalf) {
  StartLevel(2);
  auto& dummy = *engine().FindObjectOfType<DummyScript>();
  Image& fill = *dummy.GetComponent<Image>();
  // A quarter after one second and a half after two fit an even rise of 0.25 a second.
  Advance(1.0f);
  EXPECT_NEAR(fill.fillAmount, 0.25f, 0.02f);
  Advance(1.1f);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(dummy.xpValue, 0.5f);
  Advance(2);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
}

}  // namespace
}  // namespace tf::testing
