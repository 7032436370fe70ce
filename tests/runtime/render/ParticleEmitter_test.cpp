// Particle emitters and track motion on the game's clock.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class ParticleEmitterTest : public testing::EngineFixture {
 protected:
  // An emitter whose fields are set before it is first enabled, as a scene builder sets them.
  ParticleEmitter& Emitter(const std::string& name, const std::function<void(ParticleEmitter&)>& setup) {
    engine().BeginConstruction();
    Object& object = engine().CreateObject(name);
    auto& emitter = object.AddComponent<ParticleEmitter>();
    setup(emitter);
    engine().EndConstruction();
    return emitter;
  }
};

TEST_F(ParticleEmitterTest, BurstOnEnableThenRateWhileEmittingAndTheCapHolds) {
  ParticleEmitter& e = Emitter("Emitter", [&](ParticleEmitter& set) {
    set.burst = 5;
    set.rate = 60;
    set.duration = 0.5f;
    set.lifetime = 10;
    set.lifetimeJitter = 0;
    set.maxParticles = 1000;
  });
  engine().Step();
  // The burst and one frame's worth of the rate.
  EXPECT_EQ(e.particles().size(), 6u);
  Advance(1);
  // Half a second of emission at 60 a second, then no more.
  EXPECT_NEAR(static_cast<float>(e.particles().size()), 5 + 30, 1.5f);
  EXPECT_FALSE(e.emitting());

  ParticleEmitter& capped = Emitter("Capped", [&](ParticleEmitter& set) {
    set.burst = 50;
    set.maxParticles = 20;
    set.lifetime = 10;
  });
  engine().Step();
  EXPECT_EQ(capped.particles().size(), 20u);
}

TEST_F(ParticleEmitterTest, ParticlesAgeGrowFadeAndDie) {
  ParticleEmitter& e = Emitter("Emitter", [&](ParticleEmitter& set) {
    set.burst = 10;
    set.lifetime = 1;
    set.lifetimeJitter = 0;
    set.startSize = 1;
    set.endSize = 3;
    set.startColour = {1, 0, 0, 1};
    set.endColour = {0, 0, 1, 0};
  });
  Advance(0.5f);
  ASSERT_EQ(e.particles().size(), 10u);
  const Particle& p = e.particles().front();
  EXPECT_NEAR(p.size, 2, 0.1f);
  EXPECT_NEAR(p.colour.r, 0.5f, 0.05f);
  EXPECT_NEAR(p.colour.b, 0.5f, 0.05f);
  EXPECT_NEAR(p.colour.a, 0.5f, 0.05f);
  Advance(0.6f);
  EXPECT_TRUE(e.particles().empty()) << "particles outlived their lifetime";
  EXPECT_FALSE(e.gameObject().isDestroyed()) << "an emitter without destroyWhenDone removed itself";
}

// Particles of uneven lifetimes die in no particular order; the survivors must keep their order (the
// discs are drawn in it) and each fly on exactly as it would have without the others dying. An
// emitter with the same seed draws the same flights, only with lifetimes that outlast the test.
TEST_F(ParticleEmitterTest, SurvivorsOfUnevenDeathsKeepTheirOrderAndTheirFlight) {
  auto setup = [](float lifetime) {
    return [lifetime](ParticleEmitter& set) {
      set.burst = 40;
      set.lifetime = lifetime;
      set.lifetimeJitter = 0.9f;
      set.spread = 1;
      set.gravity = 3;
      set.drag = 0.5f;
      set.endColour = {0, 0.5f, 1, 0};
      set.maxParticles = 100;
    };
  };
  ParticleEmitter& dying = Emitter("Dying", setup(1));
  ParticleEmitter& lasting = Emitter("Lasting", setup(100));
  engine().Step();
  std::vector<float> lifetimes;
  for (const Particle& p : dying.particles()) lifetimes.push_back(p.lifetime);
  Advance(0.6f);
  ASSERT_EQ(lasting.particles().size(), lifetimes.size());
  const float age = lasting.particles().front().age;

  std::vector<size_t> expected;  // indices into the burst, in order
  for (size_t i = 0; i < lifetimes.size(); ++i) {
    if (lifetimes[i] > age) expected.push_back(i);
  }
  ASSERT_GT(expected.size(), 0u);
  ASSERT_LT(expected.size(), lifetimes.size()) << "no particle died: the case shows nothing";
  ASSERT_EQ(dying.particles().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    const Particle& survivor = dying.particles()[k];
    const Particle& twin = lasting.particles()[expected[k]];
    EXPECT_EQ(survivor.lifetime, lifetimes[expected[k]]) << "survivors out of order";
    EXPECT_EQ(survivor.position, twin.position);
    EXPECT_EQ(survivor.velocity, twin.velocity);
    float life = survivor.age / survivor.lifetime;
    EXPECT_NEAR(survivor.size, 0.5f + 0.5f * life, 1e-5f);
    EXPECT_NEAR(survivor.colour.g, 1 - 0.5f * life, 1e-5f);
    EXPECT_NEAR(survivor.colour.a, 1 - life, 1e-5f);
  }
}

TEST_F(ParticleEmitterTest, FlightFollowsDirectionGravityAndTheObjectsTurn) {
  struct Case {
    const char* what;
    Vector3 direction;
    Vector3 euler;
    float gravity;
    Vector3 expected;  // where a particle is after one second, roughly
  };
  const Case cases[] = {
      {"straight up", {0, 1, 0}, {0, 0, 0}, 0, {0, 4, 0}},
      {"forward, turned to face +x", {0, 0, 1}, {0, 90, 0}, 0, {4, 0, 0}},
      {"forward under gravity", {0, 0, 1}, {0, 0, 0}, 2, {0, -1, 4}},
      {"up against a lift that is stronger", {0, 1, 0}, {0, 0, 0}, -2, {0, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleEmitter& e = Emitter(c.what, [&](ParticleEmitter& set) {
      set.transform().SetEulerAngles(c.euler);
      set.direction = c.direction;
      set.speed = 4;
      set.speedJitter = 0;
      set.spread = 0;
      set.burst = 1;
      set.lifetime = 5;
      set.gravity = c.gravity;
    });
    Advance(1);
    ASSERT_EQ(e.particles().size(), 1u);
    Vector3 at = e.particles().front().position;
    EXPECT_LT(Vector3::Distance(at, c.expected), 0.2f) << at.x << "," << at.y << "," << at.z;
    e.gameObject().SetActive(false);
  }
}

TEST_F(ParticleEmitterTest, AOneShotEffectRemovesItselfAndReplaysWhenEnabledAgain) {
  Emitter("Once", [&](ParticleEmitter& set) {
    set.burst = 4;
    set.duration = 0;
    set.lifetime = 0.3f;
    set.destroyWhenDone = true;
  });
  Advance(0.5f);
  EXPECT_EQ(engine().FindObject("Once"), nullptr) << "the finished effect is still there";

  ParticleEmitter& wreck = Emitter("Wreck", [&](ParticleEmitter& set) {
    set.burst = 3;
    set.lifetime = 0.2f;
    set.duration = 0;
  });
  Advance(0.5f);
  EXPECT_TRUE(wreck.particles().empty());
  wreck.gameObject().SetActive(false);
  wreck.gameObject().SetActive(true);
  EXPECT_EQ(wreck.particles().size(), 3u) << "a re-enabled emitter did not burst again";
}

TEST_F(ParticleEmitterTest, SameSeedSameFlight) {
  auto flight = [&](const std::string& name) {
    ParticleEmitter& e = Emitter(name, [&](ParticleEmitter& set) {
      set.burst = 8;
      set.spread = 1;
      set.lifetime = 5;
    });
    Advance(0.3f);
    std::vector<Vector3> at;
    for (const Particle& p : e.particles()) at.push_back(p.position);
    e.gameObject().SetActive(false);
    return at;
  };
  std::vector<Vector3> a = flight("A");
  std::vector<Vector3> b = flight("B");
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_LT(Vector3::Distance(a[i], b[i]), 1e-4f);
}

TEST_F(ParticleEmitterTest, TrackMotionScrollsTheTreadAndRaisesDustWithSpeed) {
  Object& tank = engine().CreateObject("Tank");
  Object& track = CreatePrimitive(PrimitiveType::Box, "Track", &tank.transform());
  Object& dust = engine().CreateObject("Dust", &tank.transform());
  auto& emitter = dust.AddComponent<ParticleEmitter>();
  auto& motion = tank.AddComponent<TrackMotion>();
  motion.tracks.emplace_back(track.GetComponent<MeshRenderer>());
  motion.dust = &emitter;
  motion.treadPerMetre = 0.25f;
  engine().Step();

  // Standing still: no scroll, no dust.
  engine().Step(10);
  EXPECT_FLOAT_EQ(track.GetComponent<MeshRenderer>()->material.mainTextureOffset.x, 0);
  EXPECT_EQ(emitter.rate, 0);

  // Forward at 6 m/s for one frame: a tenth of a metre, a fortieth of the tread.
  tank.transform().SetPosition({0, 0, 0.1f});
  engine().Step();
  EXPECT_NEAR(motion.speed(), 6, 0.01f);
  EXPECT_NEAR(track.GetComponent<MeshRenderer>()->material.mainTextureOffset.x, 0.025f, 1e-4f);
  EXPECT_GT(emitter.rate, 0);

  // Back again: the tread runs the other way, to where it started.
  tank.transform().SetPosition({0, 0, 0});
  engine().Step();
  EXPECT_NEAR(track.GetComponent<MeshRenderer>()->material.mainTextureOffset.x, 0, 1e-4f);

  // Sliding sideways is no driving.
  tank.transform().SetPosition({0.1f, 0, 0});
  engine().Step();
  EXPECT_NEAR(motion.speed(), 0, 0.01f);
}

TEST_F(ParticleEmitterTest, TrackDustTakesTheColourOfTheGroundInPlay) {
  // Two grounds in the scene, only one of them in play at a time, as the battle's themes are.
  Object& snow = engine().CreateObject("Snow");
  snow.AddComponent<Atmosphere>().dust = {0.95f, 0.97f, 1, 0.5f};
  Object& sand = engine().CreateObject("Sand");
  sand.AddComponent<Atmosphere>().dust = {0.86f, 0.74f, 0.54f, 0.5f};
  Object& tank = engine().CreateObject("Tank");
  auto& emitter = engine().CreateObject("Dust", &tank.transform()).AddComponent<ParticleEmitter>();
  tank.AddComponent<TrackMotion>().dust = &emitter;
  engine().Step();
  struct Case {
    Object* inPlay;
    Object* away;
  };
  float z = 0;
  for (Case c : {Case{&snow, &sand}, Case{&sand, &snow}}) {
    SCOPED_TRACE(c.inPlay->name());
    c.away->SetActive(false);
    c.inPlay->SetActive(true);
    z += 0.1f;  // starts driving
    tank.transform().SetPosition({0, 0, z});
    engine().Step();
    const Color want = c.inPlay->GetComponent<Atmosphere>()->dust;
    EXPECT_FLOAT_EQ(emitter.startColour.r, want.r);
    EXPECT_FLOAT_EQ(emitter.startColour.b, want.b);
    EXPECT_EQ(emitter.endColour.a, 0) << "the dust does not fade";
    engine().Step(3);  // stops: the next start looks again
    EXPECT_EQ(emitter.rate, 0);
  }
}

}  // namespace
}  // namespace tf
