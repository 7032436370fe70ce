// Sound clips and sources on the null backend: the playing state that the game's sound rules read.
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/resources.h"
#include "runtime/audio/LoadedClips.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Makes WAV files in memory and on disk and plays them through sources, checking clip length,
// playing state and volume. WavHeader writes a 44-byte header for 16-bit mono PCM followed by
// silent samples, so a clip lasts dataBytes / byteRate seconds: 500 bytes at 1000 bytes a second
// is half a second. Tests damage or shorten these bytes to see how loading copes. Playback is then
// followed by stepping frames, which passes real time even while game time is held.
std::vector<uint8_t> WavHeader(uint32_t byteRate, uint32_t dataBytes) {
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  // Lowest byte first, as WAV requires: 1000 is written as E8 03 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes, so the 44-byte header counts as
  // 36.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  // Format 1 is uncompressed PCM; the 1 after it is the channel count.
  u16(1);
  u16(1);
  // A mono 16-bit sample takes 2 bytes, so the sample rate is half the byte rate.
  u32(byteRate / 2);
  u32(byteRate);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  b.resize(b.size() + dataBytes, 0);
  return b;
}

class AudioTest : public testing::EngineFixture {
 protected:
  AudioSource& MakeSource(float seconds, bool loop = false) {
    Object& object = engine().CreateObject("Source");
    AudioSource& source = object.AddComponent<AudioSource>();
    // At 1000 bytes a second, the byte count is the length in milliseconds.
    source.clip = AudioClip::FromWav(WavHeader(1000, static_cast<uint32_t>(seconds * 1000)), "test");
    source.loop = loop;
    return source;
  }
};

TEST_F(AudioTest, GameClipsLoadWithTheirLength) {
  auto click = AudioClip::Load("audio/click");
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->length, 0.06f, 0.001f);
  for (const char* track :
       {"audio/music_menu", "audio/music_battle", "audio/music_level_complete", "audio/music_level_failed"}) {
    auto clip = AudioClip::Load(track);
    ASSERT_NE(clip, nullptr) << track;
    EXPECT_GT(clip->length, 0.5f) << track;
  }
}

TEST_F(AudioTest, BadSoundFilesGiveALoggedSilentClip) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> noFormat = WavHeader(1000, 10);
  // Offset 12 is where the first chunk's tag begins, after the 12 bytes of RIFF, size and WAVE.
  noFormat[12] = 'x';  // "fmt " chunk renamed
  std::vector<uint8_t> zeroRate = WavHeader(0, 10);
  std::vector<uint8_t> cutHeader = WavHeader(1000, 10);
  // Cuts right after the fmt chunk's tag and size, so none of its fields are left to read.
  cutHeader.resize(20);
  const std::vector<Case> cases = {{"empty", {}},
                                   {"text", {'h', 'e', 'l', 'l', 'o'}},
                                   {"no format", noFormat},
                                   {"zero byte rate", zeroRate},
                                   {"header cut short", cutHeader}};
  for (const Case& c : cases) {
    // Cleared for each case so that the message found below belongs to this one; the case's name
    // doubles as the clip's name and must appear in the log.
    Log::Clear();
    EXPECT_EQ(AudioClip::FromWav(c.bytes, c.what), nullptr) << c.what;
    EXPECT_TRUE(Log::Contains(c.what)) << c.what;
  }
  EXPECT_EQ(AudioClip::Load("audio/no_such_sound"), nullptr);
  EXPECT_TRUE(Log::Contains("audio/no_such_sound"));
}

// Explosions and replacement tanks load the same clips mid-battle: the file is read once, and again
// only when it changes or goes.
TEST_F(AudioTest, AClipIsReadOnceUntilItsFileChanges) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("tf-clips-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "audio");
  auto write = [&](uint32_t dataBytes) {
    std::vector<uint8_t> bytes = WavHeader(1000, dataBytes);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next Load looks at it.
    std::ofstream(root / "audio" / "boom.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  Resources::SetRoot(root);
  write(500);
  auto first = AudioClip::Load("audio/boom");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AudioClip::Load("audio/boom"), first);

  // The file also gets shorter, from 544 to 294 bytes, so the change shows in its size even if
  // both writes carry the same time.
  write(250);
  auto changed = AudioClip::Load("audio/boom");
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, first);
  EXPECT_NEAR(changed->length, 0.25f, 1e-4f);

  ForgetLoadedClips();
  // The old clip is still held by changed, so a new one cannot turn up at the same address.
  EXPECT_NE(AudioClip::Load("audio/boom"), changed);

  // Another content folder's clip of the same name is its own.
  std::filesystem::path other = root / "other";
  std::filesystem::create_directories(other / "audio");
  std::filesystem::copy_file(root / "audio" / "boom.wav", other / "audio" / "boom.wav");
  // The header still promises 250 bytes of samples but 125 remain, which makes the clip 0.125
  // seconds long.
  std::filesystem::resize_file(other / "audio" / "boom.wav",
                               std::filesystem::file_size(other / "audio" / "boom.wav") - 125);
  Resources::SetRoot(other);
  auto elsewhere = AudioClip::Load("audio/boom");
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_NEAR(elsewhere->length, 0.125f, 1e-4f);
  // The copy under other still exists, so the root has to be switched back for the removal to be
  // noticed.
  Resources::SetRoot(root);

  std::filesystem::remove(root / "audio" / "boom.wav");
  EXPECT_EQ(AudioClip::Load("audio/boom"), nullptr);
  std::filesystem::remove_all(root);
}

TEST_F(AudioTest, TruncatedSampleDataPlaysWhatIsThere) {
  std::vector<uint8_t> bytes = WavHeader(1000, 500);
  // Half of the promised 500 bytes are cut off; the length follows the bytes present, 250 / 1000.
  bytes.resize(bytes.size() - 250);
  auto clip = AudioClip::FromWav(bytes, "cut");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 0.25f, 1e-4f);
}

TEST_F(AudioTest, ASourcePlaysForItsClipsLengthOfRealTime) {
  AudioSource& source = MakeSource(0.5f);
  source.Play();
  Time::SetTimeScale(0);  // sound goes on while the game is paused
  // Twenty frames fall short of the half second and forty go past it.
  engine().Step(20);
  EXPECT_TRUE(source.isPlaying());
  engine().Step(20);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStoppedOrSwitchedOff) {
  AudioSource& source = MakeSource(0.1f, true);
  source.Play();
  engine().Step(60);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayRestartsOneShotsPlayOnTopAndStopEndsBoth) {
  AudioSource& source = MakeSource(1.0f);
  source.Play();
  engine().Step(30);
  source.Play();  // from the beginning again: a full second from now
  // The clip outlasts these 45 frames only because the second Play started it over; counted from
  // the first Play, it would have run out.
  engine().Step(45);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 2);
  source.PlayOneShot(source.clip, 0.5f);
  EXPECT_EQ(source.oneShotCount(), 1);
  // A one-shot has its own count and leaves playCount alone.
  EXPECT_EQ(source.playCount(), 2);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, SourceWithoutClipStaysSilent) {
  AudioSource& source = engine().CreateObject("Empty").AddComponent<AudioSource>();
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  // Play without a clip is not counted as a play.
  EXPECT_EQ(source.playCount(), 0);
}

TEST_F(AudioTest, ListenerVolumeStartsFullAndStaysInRange) {
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  struct Case {
    float set, expected;
  };
  // Values outside 0 to 1 are brought to the nearer end: 1.4 becomes 1 and -0.2 becomes 0.
  for (Case c : {Case{0.4f, 0.4f}, Case{1.4f, 1.0f}, Case{-0.2f, 0.0f}}) {
    AudioListener::SetVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected) << c.set;
  }
}

TEST_F(AudioTest, SourceVolumeIsClampedAndKept) {
  AudioSource& source = MakeSource(1.0f);
  source.SetVolume(3);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.SetVolume(-1);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
}

}  // namespace
}  // namespace tf
