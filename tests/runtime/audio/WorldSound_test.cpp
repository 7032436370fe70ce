// World sounds heard through the listener, the engine hum, and the game's own clips: what a player
// hears is loud where it should be, on the side it comes from, and music repeats without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/audio.h"
#include "platform/physics.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class WorldSoundTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    clip_ = std::make_shared<AudioClip>();
    clip_->name = "stand-in";
    clip_->length = 1;
  }
  // A listener at the origin looking down +z (its right is +x).
  AudioListener& Listener() {
    Object& ears = engine().CreateObject("Ears");
    return ears.AddComponent<AudioListener>();
  }
  AudioSource& SourceAt(Vector3 at, bool positional = true) {
    Object& object = engine().CreateObject("Source");
    object.transform().SetPosition(at);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip_;
    source.positional = positional;
    source.minDistance = 30;
    source.maxDistance = 500;
    return source;
  }
  AudioBackend& backend() { return CurrentAudioBackend(); }

  std::shared_ptr<AudioClip> clip_;
};

TEST_F(WorldSoundTest, LoudnessFallsWithDistanceToSilenceAtTheFarEnd) {
  ListenerPose ear;
  ear.placed = true;
  struct Case {
    float distance, gainAtLeast, gainAtMost;
  };
  for (Case c : {Case{0, 1, 1}, Case{30, 1, 1}, Case{60, 0.4f, 0.5f}, Case{250, 0.05f, 0.12f}, Case{499, 0, 0.01f},
                 Case{500, 0, 0}, Case{2000, 0, 0}}) {
    Placement heard = PlaceSound(ear, {0, 0, c.distance}, 30, 500);
    EXPECT_GE(heard.gain, c.gainAtLeast) << c.distance;
    EXPECT_LE(heard.gain, c.gainAtMost) << c.distance;
  }
  // Louder the nearer, all the way in.
  float last = 0;
  for (float d = 500; d >= 30; d -= 10) {
    float gain = PlaceSound(ear, {0, 0, d}, 30, 500).gain;
    EXPECT_GE(gain, last) << d;
    last = gain;
  }
}

TEST_F(WorldSoundTest, SoundsPanToTheSideTheyAreOn) {
  ListenerPose ear;
  ear.placed = true;
  ear.right = {0, 0, -1};  // the listener has turned: its right is -z
  struct Case {
    Vector3 at;
    float pan;
  };
  for (Case c : {Case{{0, 0, -40}, 1}, Case{{0, 0, 40}, -1}, Case{{40, 0, 0}, 0}, Case{{0, 0, 0}, 0},
                 Case{{30, 0, -30}, 0.7071f}}) {
    EXPECT_NEAR(PlaceSound(ear, c.at, 30, 500).pan, c.pan, 1e-3f) << c.at.x << "," << c.at.z;
  }
  // No listener in the scene: heard as if at the ear.
  Placement unplaced = PlaceSound(ListenerPose{}, {0, 0, 4000}, 30, 500);
  EXPECT_FLOAT_EQ(unplaced.gain, 1);
  EXPECT_FLOAT_EQ(unplaced.pan, 0);
}

TEST_F(WorldSoundTest, APositionalSourceIsHeardFromTheListenerAndFollowsIt) {
  AudioListener& ears = Listener();
  engine().Step(1);
  AudioSource& near = SourceAt({-10, 0, 0});
  AudioSource& far = SourceAt({600, 0, 0});
  AudioSource& menu = SourceAt({600, 0, 0}, false);
  near.loop = true;
  for (AudioSource* s : {&near, &far, &menu}) s->Play();
  // The first voices are 1, 2, 3 on the null backend, in order of play.
  EXPECT_FLOAT_EQ(backend().VolumeOf(1), 1);
  EXPECT_NEAR(backend().PanOf(1), -1, 1e-3f);
  EXPECT_FLOAT_EQ(backend().VolumeOf(2), 0);
  EXPECT_FLOAT_EQ(backend().VolumeOf(3), 1);  // a flat sound ignores distance
  EXPECT_FLOAT_EQ(backend().PanOf(3), 0);
  // The listener moves away and turns round: the looping voice fades and, now straight ahead, centres.
  ears.transform().SetPosition({-10, 0, 300});
  ears.transform().SetEulerAngles({0, 180, 0});
  engine().Step(2);  // the ear moves after the sources have updated: they hear it a frame later
  EXPECT_NEAR(backend().PanOf(1), 0, 0.05f);  // now straight ahead of the ear
  EXPECT_LT(backend().VolumeOf(1), 0.2f);
  EXPECT_GT(backend().VolumeOf(1), 0);
  near.SetVolume(0.5f);
  EXPECT_LT(backend().VolumeOf(1), 0.1f);
  // Without a listener a world sound plays as a flat one.
  ears.gameObject().SetActive(false);
  far.Play();
  EXPECT_FLOAT_EQ(backend().VolumeOf(far.isPlaying() ? 4 : 0), 1);
}

TEST_F(WorldSoundTest, PlayOnAwakeSoundsEveryTimeItsObjectIsSwitchedOn) {
  AudioSource& shield = SourceAt({0, 0, 0});
  shield.playOnAwake = true;
  shield.gameObject().SetActive(false);
  shield.gameObject().SetActive(true);
  shield.gameObject().SetActive(false);
  shield.gameObject().SetActive(true);
  EXPECT_EQ(shield.playCount(), 2);
  EXPECT_TRUE(shield.isPlaying());
}

TEST_F(WorldSoundTest, EngineHumRisesWithSpeed) {
  struct Case {
    float speed, idle, drive;
  };
  for (Case c : {Case{0, 1, 0}, Case{10, 0.65f, 0.5f}, Case{20, 0.3f, 1}, Case{60, 0.3f, 1}, Case{-5, 1, 0}}) {
    auto [idle, drive] = EngineHum::Mix(c.speed, 20);
    EXPECT_NEAR(idle, c.idle, 1e-4f) << c.speed;
    EXPECT_NEAR(drive, c.drive, 1e-4f) << c.speed;
  }
  auto [idle, drive] = EngineHum::Mix(5, 0);  // a tank that cannot move only idles
  EXPECT_FLOAT_EQ(idle, 1);
  EXPECT_FLOAT_EQ(drive, 0);
}

TEST_F(WorldSoundTest, EngineHumLoopsFollowTheBodysSpeed) {
  Object& tank = engine().CreateObject("Tank");
  tank.AddComponent<Rigidbody>().useGravity = false;
  auto& hum = tank.AddComponent<EngineHum>();
  hum.idleClip = clip_;
  hum.driveClip = clip_;
  hum.fullSpeed = 10;
  hum.volume = 1;
  engine().Step(1);
  ASSERT_NE(hum.idle(), nullptr);
  ASSERT_NE(hum.drive(), nullptr);
  EXPECT_TRUE(hum.idle()->isPlaying());
  EXPECT_TRUE(hum.drive()->isPlaying());
  EXPECT_FLOAT_EQ(hum.idle()->volume(), 1);
  EXPECT_FLOAT_EQ(hum.drive()->volume(), 0);
  tank.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  engine().Step(1);
  EXPECT_NEAR(hum.drive()->volume(), 1, 0.05f);
  EXPECT_LT(hum.idle()->volume(), 0.5f);
}

// The null backend, counting what the voices are told.
class CountingBackend : public AudioBackend {
 public:
  const char* name() const override { return "counting"; }
  VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) override {
    return inner_->Play(clip, volume, pan, loop);
  }
  void Stop(VoiceId voice) override { inner_->Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override {
    told++;
    inner_->SetVolume(voice, volume);
  }
  void SetPan(VoiceId voice, Pan pan) override {
    told++;
    inner_->SetPan(voice, pan);
  }
  bool IsPlaying(VoiceId voice) const override { return inner_->IsPlaying(voice); }
  void SetMasterVolume(float volume) override { inner_->SetMasterVolume(volume); }
  float masterVolume() const override { return inner_->masterVolume(); }
  float VolumeOf(VoiceId voice) const override { return inner_->VolumeOf(voice); }
  Pan PanOf(VoiceId voice) const override { return inner_->PanOf(voice); }

  int told = 0;

 private:
  std::unique_ptr<AudioBackend> inner_ = MakeNullAudioBackend();
};

// A world voice is told again only when what it is heard as changes; each change still reaches it
// with the volume and pan that the source's place, the ear's place and the volume make.
TEST_F(WorldSoundTest, AStillVoiceIsLeftAloneAndEveryChangeReachesIt) {
  auto& counting = InstallFake<AudioBackend, CountingBackend>();
  AudioListener& ears = Listener();
  AudioSource& hum = SourceAt({-40, 0, 40});
  hum.loop = true;
  hum.Play();
  engine().Step(3);
  const VoiceId voice = 1;
  auto expect = [&](const char* what) {
    SCOPED_TRACE(what);
    Placement heard = PlaceSound(counting.listener, hum.transform().position(), hum.minDistance, hum.maxDistance);
    EXPECT_FLOAT_EQ(counting.VolumeOf(voice), hum.volume() * heard.gain);
    EXPECT_FLOAT_EQ(counting.PanOf(voice), heard.pan);
  };
  expect("played");

  struct Case {
    const char* what;
    std::function<void()> change;  // null: nothing changes
    bool tells;
  };
  const Case cases[] = {
      {"all still", nullptr, false},
      {"the source moves",
       [&] {
         hum.transform().SetPosition({-80, 0, 20});
       },
       true},
      {"the ear moves",
       [&] {
         ears.transform().SetPosition({0, 0, 60});
       },
       true},
      {"the ear turns",
       [&] {
         ears.transform().SetEulerAngles({0, 90, 0});
       },
       true},
      {"the same volume again", [&] { hum.SetVolume(hum.volume()); }, false},
      {"a new volume", [&] { hum.SetVolume(0.4f); }, true},
      {"too loud twice",
       [&] {
         hum.SetVolume(7);
         hum.SetVolume(3);
       },
       true},
  };
  for (const Case& c : cases) {
    counting.told = 0;
    if (c.change) c.change();
    engine().Step(3);
    EXPECT_EQ(counting.told > 0, c.tells) << c.what;
    expect(c.what);
  }
}

// The 16-bit samples of a mono WAV of the game's, and its rate.
struct Pcm {
  int rate = 0;
  std::vector<int16_t> samples;
};
Pcm ReadGameWav(const std::string& name) {
  std::ifstream in(std::string(TF_CONTENT_DIR) + "/audio/" + name + ".wav", std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pcm pcm;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = 0;
    std::memcpy(&size, &b[at + 4], 4);
    if (std::memcmp(&b[at], "fmt ", 4) == 0) std::memcpy(&pcm.rate, &b[at + 12], 4);
    if (std::memcmp(&b[at], "data", 4) == 0) {
      pcm.samples.resize(std::min<size_t>(size, b.size() - at - 8) / 2);
      std::memcpy(pcm.samples.data(), &b[at + 8], pcm.samples.size() * 2);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return pcm;
}

TEST_F(WorldSoundTest, EveryBattleEventHasAClipOfItsOwn) {
  for (const char* name : {"cannon_shot", "rocket_launch", "rocket_burst", "armour_hit", "explosion", "engine_idle",
                           "engine_drive", "shield_up", "shield_down", "pickup", "countdown_tick", "click"}) {
    auto clip = AudioClip::Load(std::string("audio/") + name);
    ASSERT_NE(clip, nullptr) << name;
    Pcm pcm = ReadGameWav(name);
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << name << " is too quiet to hear";
  }
}

// A step at the seam no bigger than the music's own steps: there is nothing there to hear as a click.
TEST_F(WorldSoundTest, MusicLoopsLastHalfAMinuteAndRepeatWithoutAClick) {
  for (const char* name : {"music_menu", "music_battle"}) {
    Pcm pcm = ReadGameWav(name);
    ASSERT_GT(pcm.rate, 0) << name;
    EXPECT_GE(static_cast<double>(pcm.samples.size()) / pcm.rate, 30.0) << name;
    std::vector<int> steps;
    for (size_t i = 1; i < pcm.samples.size(); ++i) steps.push_back(std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    int typical = steps[steps.size() * 99 / 100];
    int seam = std::abs(pcm.samples.front() - pcm.samples.back());
    EXPECT_LE(seam, typical) << name;
  }
}

}  // namespace
}  // namespace tf
