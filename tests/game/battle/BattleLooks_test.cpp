// What the battle shows of what happens: the camera's jolt and the low-health tint, the effects
// that shots, bursts and taken crates leave, and the tank looks the scene builds.
#include <set>
#include <string>

#include "content/scenes/BarrelRecoil.h"
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/TankLook.h"
#include "platform/render.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Checks what the player would see by reading component state instead of pixels: shake strength,
// tint strength, barrel position, live particles and model names. SetUp starts level 2 and steps
// two frames, so the camera and the tank are in place. A test then sets off the cause directly,
// through Damage, playerHealth, loadingTime or an explosion template, and steps at least one frame
// before reading, because the effects are worked out as frames run.
class BattleLooksTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    StartLevel(2);
    Frames(2);
  }
  Object& Camera() { return *engine().FindObject("BattleCamera"); }
  CameraShake* Shake() { return Camera().GetComponent<CameraShake>(); }
  ScreenVignette* Vignette() { return Camera().GetComponent<ScreenVignette>(); }
};

TEST_F(BattleLooksTest, AHitJoltsTheViewHarderForHarderHitsAndTheJoltDiesAway) {
  ASSERT_NE(Shake(), nullptr);
  Vector3 before = Camera().transform().position();
  player().Damage(2);
  Frames(1);
  float small = Shake()->strength();
  EXPECT_GT(small, 0);
  // The jolt has to be back at exactly zero before the second hit, or what is left of the first
  // would add to the second reading.
  Frames(120);
  EXPECT_EQ(Shake()->strength(), 0) << "the jolt did not settle";
  player().Damage(6);
  Frames(1);
  EXPECT_GT(Shake()->strength(), small * 2);
  // The picture moves, not the camera that aims the shots.
  EXPECT_LT(Vector3::Distance(Camera().transform().position(), before), 1.0f);
}

TEST_F(BattleLooksTest, TheBarrelRunsBackOnAShotAndOutAgain) {
  auto* recoil = match().playerCar->GetComponent<BarrelRecoil>();
  ASSERT_NE(recoil, nullptr);
  Object& barrel = *recoil->barrel;
  Frames(5);
  // The position is taken relative to the turret, so any movement of the tank itself does not
  // count as recoil.
  const Vector3 rest = barrel.transform().localPosition();
  gun().loadingTime = 0;  // what a shot does to the gun's clock
  Frames(1);
  EXPECT_LT(barrel.transform().localPosition().z, rest.z - 0.2f) << "the barrel did not run back";
  Advance(1);
  EXPECT_NEAR(barrel.transform().localPosition().z, rest.z, 1e-4f) << "the barrel did not run out again";
}

TEST_F(BattleLooksTest, TheScreenGlowsRedOnlyWhileHealthIsLow) {
  ASSERT_NE(Vignette(), nullptr);
  const float full = player().maximumHelath;
  struct Case {
    float health;  // a fraction of full health
    bool tinted;
  };
  // The threshold lies between 0.3 and 0.5 of full health. The last case follows a tinted one, so
  // it also shows that the tint goes away when health comes back.
  for (Case c : {Case{1, false}, Case{0.5f, false}, Case{0.3f, true}, Case{0.1f, true}, Case{0.9f, false}}) {
    SCOPED_TRACE(c.health);
    player().playerHealth = full * c.health;
    Frames(1);
    EXPECT_EQ(Vignette()->strength > 0, c.tinted);
  }
  // The loop ends at 0.9 of full health, so low health has to be set again before the strength is
  // measured.
  player().playerHealth = full * 0.1f;
  Frames(1);
  float weak = Vignette()->strength;
  EXPECT_GT(weak, 0.3f);
}

TEST_F(BattleLooksTest, ShotsAndBurstsLeaveParticlesThatClearAway) {
  auto particles = [&] {
    size_t live = 0;
    for (ParticleEmitter* e : engine().FindObjectsOfType<ParticleEmitter>()) {
      // Track dust is left out because it belongs to the tanks, and would blur the comparison with
      // the calm count taken before the burst.
      if (e->isActiveAndEnabled() && e->gameObject().name() != "TrackDust") live += e->particles().size();
    }
    return live;
  };
  size_t calm = particles();
  Instantiate(ExplosionTemplate(), {0, 1, 0}, Quaternion::identity());
  Frames(2);
  EXPECT_GT(particles(), calm + 50) << "the burst threw too little";
  Advance(5);
  EXPECT_EQ(engine().FindObject("Explosion"), nullptr) << "the burst's object outlived its smoke";
}

TEST_F(BattleLooksTest, EveryGarageTankNamesItsFamilysModelsAndTheFamiliesDiffer) {
  struct Case {
    int tank;
    HullFamily family;
  };
  // Both ends of each range are tried: tanks 1 to 5 are light, 6 to 10 medium and 11 to 15 heavy.
  for (Case c : {Case{1, HullFamily::Light}, Case{5, HullFamily::Light}, Case{6, HullFamily::Medium},
                 Case{10, HullFamily::Medium}, Case{11, HullFamily::Heavy}, Case{15, HullFamily::Heavy}}) {
    EXPECT_EQ(HullFamilyOf(c.tank), c.family) << "tank " << c.tank;
  }
  std::set<std::string> hulls;
  for (HullFamily family : {HullFamily::Light, HullFamily::Medium, HullFamily::Heavy, HullFamily::Enemy}) {
    Object& root = engine().CreateObject("LookTest");
    TankLook look = BuildTankLook(root.transform(), family, 2, {3, 1.2f, 5}, Color::white());
    ASSERT_NE(look.turret, nullptr);
    ASSERT_NE(look.barrel, nullptr);
    EXPECT_EQ(look.barrel->transform().parent(), &look.turret->transform())
        << "the barrel does not turn with the turret";
    EXPECT_EQ(look.tracks.size(), 2u);
    EXPECT_GT(look.muzzle.z, look.barrel->transform().localPosition().z) << "the muzzle is not at the barrel's tip";
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
      // The set keeps one entry per distinct model name, so four families give four entries only
      // if no two share a hull.
      if (renderer->gameObject().name() == "HullMesh") hulls.insert(renderer->model);
    }
  }
  EXPECT_EQ(hulls.size(), 4u) << "two families share a hull";
}

}  // namespace
}  // namespace tf::testing
