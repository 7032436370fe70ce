// A battle played by the autoplay bot and heard through SDL's disk audio driver: the mixed output
// written to a file must carry sound at every cannon shot and every explosion. The game steps a
// frame only once the device has mixed up to that frame's time, so the sounds are spread out as a
// player would hear them, and each one is looked up in the recording at the position the device
// had reached when it started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/AutoPlayer.h"
#include "backends/audio_sdl/SdlAudioBackend.h"
#include "game/battle/BattleFixture.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Passes everything to the device and notes where in the output each sound started.
class RecordingBackend : public AudioBackend {
 public:
  struct Start {
    std::string clip;
    uint64_t frame;
    float volume;
  };
  RecordingBackend(std::unique_ptr<AudioBackend> device, const SdlMixClock& clock)
      : device_(std::move(device)), clock_(clock) {}

  const char* name() const override { return "recording"; }
  VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) override {
    starts.push_back({clip.name, clock_.mixedFrames(), volume});
    return device_->Play(clip, volume, pan, loop);
  }
  void Stop(VoiceId voice) override { device_->Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override { device_->SetVolume(voice, volume); }
  void SetPan(VoiceId voice, Pan pan) override { device_->SetPan(voice, pan); }
  bool IsPlaying(VoiceId voice) const override { return device_->IsPlaying(voice); }
  void SetMasterVolume(float volume) override { device_->SetMasterVolume(volume); }
  float masterVolume() const override { return device_->masterVolume(); }
  float VolumeOf(VoiceId voice) const override { return device_->VolumeOf(voice); }
  Pan PanOf(VoiceId voice) const override { return device_->PanOf(voice); }

  int Count(const std::string& clip) const {
    int n = 0;
    for (const Start& s : starts) n += s.clip == clip && s.volume > 0.05f;
    return n;
  }

  std::vector<Start> starts;

 private:
  std::unique_ptr<AudioBackend> device_;
  const SdlMixClock& clock_;
};

class BattleSoundTest : public testing::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    recording_ =
        std::filesystem::temp_directory_path() / ("treadfire-battle-sound-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
  }
  void TearDown() override {
    engine().SetService<AudioBackend>(MakeNullAudioBackend());
    std::filesystem::remove(recording_);
    BattleFixture::TearDown();
  }

  // Root-mean-square level (of full scale 32768) of the recording from a frame on, for a span.
  double Level(const std::vector<int16_t>& pcm, int channels, int rate, uint64_t from, double seconds) const {
    size_t begin = static_cast<size_t>(from) * static_cast<size_t>(channels);
    size_t end = std::min(pcm.size(), begin + static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    if (begin >= end) return 0;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
  }

  std::filesystem::path recording_;
};

TEST_F(BattleSoundTest, ShotsAndExplosionsAreHeardInTheMixedOutput) {
  std::unique_ptr<AudioBackend> device = OpenSdlAudioBackend();
  ASSERT_NE(device, nullptr) << "SDL's disk audio driver did not open";
  auto* clock = dynamic_cast<SdlMixClock*>(device.get());
  ASSERT_NE(clock, nullptr);
  const int rate = clock->rate();
  const int channels = clock->outputChannels();
  auto recording = std::make_unique<RecordingBackend>(std::move(device), *clock);
  RecordingBackend& recorder = *recording;
  engine().SetService<AudioBackend>(std::move(recording));
  PlayerPrefs::SetInt("musicKey", 1);  // music off, so that only the battle's own sounds are heard

  StartLevel(1);
  AutoPlayer::Install(engine());
  const uint64_t framesPerStep = static_cast<uint64_t>(rate / 60);
  uint64_t step = 0;
  while ((recorder.Count("audio/cannon_shot") < 3 || recorder.Count("audio/explosion") < 1) && step < 60 * 60) {
    ASSERT_TRUE(clock->WaitUntilMixed(step * framesPerStep)) << "the sound device stopped mixing";
    Frames(1);
    ++step;
  }
  // A little more, so that the last sound is in the recording whole.
  ASSERT_TRUE(clock->WaitUntilMixed((step + 30) * framesPerStep));
  std::vector<RecordingBackend::Start> starts = recorder.starts;
  engine().SetService<AudioBackend>(MakeNullAudioBackend());  // closes the device and its file

  std::ifstream in(recording_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  ASSERT_FALSE(pcm.empty());

  auto loud = [](const RecordingBackend::Start& s) {
    return s.volume > 0.05f &&
           (s.clip == "audio/cannon_shot" || s.clip == "audio/explosion" || s.clip == "audio/rocket_burst");
  };
  const auto span = static_cast<uint64_t>(0.3 * rate);
  auto loudJustBefore = [&](uint64_t frame) {
    for (const auto& other : starts) {
      if (loud(other) && other.frame < frame && other.frame + 3 * span > frame) return true;
    }
    return false;
  };
  std::map<std::string, int> heard;
  for (const auto& start : starts) {
    if (!loud(start)) continue;
    // The voice starts in the buffer after the one being mixed when it was played.
    double after = Level(pcm, channels, rate, start.frame, 0.3);
    EXPECT_GT(after, 1500) << start.clip << " at output frame " << start.frame << " is silent";
    // Against the moment before, when nothing else loud was sounding: it stands out of the hum.
    if (start.frame >= span && !loudJustBefore(start.frame)) {
      double before = Level(pcm, channels, rate, start.frame - span, 0.3);
      EXPECT_GT(after, 2 * before) << start.clip << " at output frame " << start.frame << " is lost in the mix";
    }
    heard[start.clip]++;
  }
  EXPECT_GE(heard["audio/cannon_shot"], 3);
  EXPECT_GE(heard["audio/explosion"], 1);
}

}  // namespace
}  // namespace tf
