// The sound device opening on a thread of its own: what the game asks for before it is there is
// neither lost nor made to wait where it need not, and a device that does not open leaves the game
// silent with one warning. The worker is held by latches the test releases.
#include "backends/audio_sdl/PendingAudioBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// What the stand-in device was asked to do; shared, since the backend in front owns the device.
struct DeviceRecord {
  std::vector<std::string> played;
  float master = -1;  // never set
};

class StandInDevice : public AudioBackend {
 public:
  explicit StandInDevice(std::shared_ptr<DeviceRecord> record) : record_(std::move(record)) {}
  const char* name() const override { return "stand-in"; }
  VoiceId Play(const AudioClip& clip, float, Pan, bool) override {
    record_->played.push_back(clip.name);
    return 77;
  }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  void SetPan(VoiceId, Pan) override {}
  bool IsPlaying(VoiceId voice) const override { return voice == 77; }
  void SetMasterVolume(float volume) override { record_->master = volume; }
  float masterVolume() const override { return record_->master; }
  float VolumeOf(VoiceId) const override { return 0; }
  Pan PanOf(VoiceId) const override { return 0; }

 private:
  std::shared_ptr<DeviceRecord> record_;
};

// A worker that opens the stand-in once `open` is released and tidies up once `tidy` is.
class PendingAudioBackendTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::Clear();
    clip_.name = "audio/click";
    clip_.length = 1;
  }
  void TearDown() override {
    ReleaseAll();
    audio_.reset();
    EngineFixture::TearDown();
  }

  PendingAudioBackend& Start(bool opens = true) {
    audio_ = std::make_unique<PendingAudioBackend>(
        [this, opens, open = open_.get_future().share(),
         tidy = tidy_.get_future().share()](const PendingAudioBackend::HandOver& handOver) {
          open.wait();
          if (opens) {
            handOver({std::make_unique<StandInDevice>(record_), LogLevel::Info, "sound through the stand-in"});
          } else {
            handOver({nullptr, LogLevel::Warning, "the sound device did not open (no card); sound stays silent"});
          }
          tidy.wait();
          tidied_ = true;
        });
    return *audio_;
  }
  void ReleaseOpen() {
    if (!openReleased_) open_.set_value();
    openReleased_ = true;
  }
  void ReleaseTidy() {
    if (!tidyReleased_) tidy_.set_value();
    tidyReleased_ = true;
  }
  void ReleaseAll() {
    ReleaseOpen();
    ReleaseTidy();
  }
  static int LinesWith(const std::string& fragment) {
    int n = 0;
    for (const LogLine& line : Log::Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
  }

  std::shared_ptr<DeviceRecord> record_ = std::make_shared<DeviceRecord>();
  AudioClip clip_;
  std::atomic<bool> tidied_{false};
  std::unique_ptr<PendingAudioBackend> audio_;

 private:
  std::promise<void> open_;
  std::promise<void> tidy_;
  bool openReleased_ = false;
  bool tidyReleased_ = false;
};

TEST_F(PendingAudioBackendTest, WhileTheDeviceOpensNothingWaitsAndTheMasterVolumeIsKept) {
  PendingAudioBackend& audio = Start();
  // None of these may wait for the worker, which is held: a wait would hang the test.
  audio.SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
  EXPECT_FALSE(audio.IsPlaying(77));
  audio.Stop(77);
  audio.SetVolume(77, 0.5f);
  EXPECT_EQ(audio.VolumeOf(77), 0.0f);
  EXPECT_FALSE(audio.ready());
  EXPECT_STREQ(audio.name(), "opening");

  ReleaseOpen();
  EXPECT_EQ(audio.Play(clip_, 1, 0, false), 77u);
  EXPECT_EQ(record_->played, std::vector<std::string>{"audio/click"});
  EXPECT_FLOAT_EQ(record_->master, 0.3f);
  EXPECT_STREQ(audio.name(), "stand-in");
  EXPECT_EQ(LinesWith("sound through the stand-in"), 1);
}

TEST_F(PendingAudioBackendTest, FirstSoundWaitsForTheDeviceAndPlaysOnIt) {
  PendingAudioBackend& audio = Start();
  std::thread releaser([this] { ReleaseOpen(); });
  VoiceId voice = audio.Play(clip_, 1, 0, true);
  releaser.join();
  EXPECT_EQ(voice, 77u);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_EQ(record_->played, std::vector<std::string>{"audio/click"});
}

TEST_F(PendingAudioBackendTest, TidyingAfterTheHandOverHoldsUpOnlyTheEnd) {
  PendingAudioBackend& audio = Start(/*opens=*/false);
  ReleaseOpen();
  // Play would hang here if it waited for the tidying, which is still held.
  VoiceId voice = audio.Play(clip_, 1, 0, false);
  EXPECT_NE(voice, 0u);
  EXPECT_FALSE(tidied_);
  ReleaseTidy();
  audio_.reset();
  EXPECT_TRUE(tidied_) << "the backend went before its worker had finished";
}

TEST_F(PendingAudioBackendTest, DeviceThatDidNotOpenLeavesTheGameSilentButPlaying) {
  PendingAudioBackend& audio = Start(/*opens=*/false);
  audio.SetMasterVolume(0.6f);
  ReleaseAll();
  VoiceId voice = audio.Play(clip_, 1, 0, false);
  EXPECT_STREQ(audio.name(), "null");
  EXPECT_TRUE(audio.IsPlaying(voice)) << "a silent sound still plays for its length, as headless";
  Advance(1.1f);
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.6f);
  EXPECT_EQ(LinesWith("the sound device did not open (no card); sound stays silent"), 1);
}

TEST_F(PendingAudioBackendTest, GameThatNeverSoundsStillGetsTheLineAboutItsDevice) {
  Start(/*opens=*/false);
  ReleaseAll();
  audio_.reset();
  EXPECT_EQ(LinesWith("sound stays silent"), 1);
}

TEST(PendingAudioBackendWorker, WorkerThatMisbehavesLeavesTheGameSilentWithOneLine) {
  struct Case {
    const char* what;
    PendingAudioBackend::Opener opener;
    const char* line;
  };
  const Case cases[] = {
      {"returns without a device", [](const PendingAudioBackend::HandOver&) {}, "sound stays silent"},
      {"throws", [](const PendingAudioBackend::HandOver&) { throw std::runtime_error("no driver"); },
       "sound stays silent"},
      {"hands over twice",
       [](const PendingAudioBackend::HandOver& handOver) {
         handOver({nullptr, LogLevel::Warning, "first device"});
         handOver({nullptr, LogLevel::Warning, "second device"});
       },
       "first device"},
  };
  for (const Case& c : cases) {
    Log::Clear();
    {
      PendingAudioBackend audio(c.opener);
      AudioClip clip;
      clip.name = "audio/click";
      clip.length = 1;
      EXPECT_NE(audio.Play(clip, 1, 0, false), 0u) << c.what;
      EXPECT_STREQ(audio.name(), "null") << c.what;
    }
    ASSERT_EQ(Log::Lines().size(), 1u) << c.what;
    EXPECT_NE(Log::Lines()[0].text.find(c.line), std::string::npos) << c.what;
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning) << c.what;
  }
}

}  // namespace
}  // namespace tf
