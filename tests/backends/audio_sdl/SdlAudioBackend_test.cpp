// The desktop sound device started the way the game starts it, beside the window: through SDL's
// dummy driver (a device that opens and mixes, with no sound card) and through a driver that is not
// there, which must leave the game silent with one warning and nothing else broken.
#include "backends/audio_sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// A tenth of a second of 16-bit mono silence as a WAV file.
AudioClip ShortClip() {
  const uint32_t rate = 44100, samples = 4410, dataBytes = samples * 2;
  std::vector<uint8_t> wav(44 + dataBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, dataBytes);
  AudioClip clip;
  clip.name = "audio/short";
  clip.length = 0.1f;
  clip.bytes = std::move(wav);
  return clip;
}

class SdlAudioBackendTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::Clear();
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) saved_ = driver;
  }
  void TearDown() override {
    if (saved_) {
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    EngineFixture::TearDown();
  }
  static int WarningsWith(const std::string& fragment) {
    int n = 0;
    for (const LogLine& line : Log::Lines()) {
      n += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
    }
    return n;
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(SdlAudioBackendTest, DeviceStartedBesideTheWindowPlaysWithTheVolumeSetBeforeIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioBackend> audio = StartSdlAudioBackend();
  audio->SetMasterVolume(0.25f);
  AudioClip clip = ShortClip();
  VoiceId voice = audio->Play(clip, 1, 0, true);
  ASSERT_NE(voice, 0u);
  EXPECT_STREQ(audio->name(), "sdl2_mixer");
  EXPECT_TRUE(audio->IsPlaying(voice));
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.25f);
  EXPECT_TRUE(Log::Contains("sound through SDL2_mixer"));
  audio.reset();
  // Closed and started again, as a second window in the same process would.
  audio = StartSdlAudioBackend();
  EXPECT_NE(audio->Play(clip, 1, 0, false), 0u);
  EXPECT_STREQ(audio->name(), "sdl2_mixer");
}

TEST_F(SdlAudioBackendTest, MissingDriverLeavesTheGameSilentWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<AudioBackend> audio = StartSdlAudioBackend();
  AudioClip clip = ShortClip();
  VoiceId voice = audio->Play(clip, 1, 0, false);
  EXPECT_NE(voice, 0u);
  EXPECT_STREQ(audio->name(), "null");
  audio.reset();
  EXPECT_EQ(WarningsWith("sound stays silent"), 1);
  // The failure left nothing started behind it: a working driver opens afterwards.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio = StartSdlAudioBackend();
  EXPECT_NE(audio->Play(clip, 1, 0, false), 0u);
  EXPECT_STREQ(audio->name(), "sdl2_mixer");
}

}  // namespace
}  // namespace tf
