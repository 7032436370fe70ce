// The scene's music and sounds and the settings page: the two values under "soundKey", the music
// switch and what track 0 does when sound is switched off and on.
#include <gtest/gtest.h>

#include "game/frontend/AudioManager.h"
#include "game/frontend/GameControlSettings.h"
#include "game/state/GameData.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "support/AudioTrack.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// SetUp builds and starts the audio manager, and a test that needs the settings page opens it
// later with OpenSettings, so stored values can be set in between. The volume is a float read
// through PlayerPrefs, and the sound switch is a separate number behind GameData, where 0 means on
// and 1 means off. The music key uses the same sense. Several tests depend on play counts, because
// isPlaying alone cannot tell a restarted track from one that kept running.
class AudioSettingsTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Object& root = engine().CreateObject("AudioManager");
    audio_ = &root.AddComponent<AudioManager>();
    // The position in these arrays is the number that PlayMusic and PlaySound take, so music has 0
    // to 2 and sound has just 0.
    for (int i = 0; i < 3; ++i) {
      audio_->musicArray.push_back(&testing::CreateAudioTrack(engine(), "Music" + std::to_string(i), true));
    }
    audio_->soundArray.push_back(&testing::CreateAudioTrack(engine(), "Click", false));
    engine().Step();  // the manager starts before the settings page, as in the menu
  }

  // Both images start at 0.25, a fill that no test expects, so a page that failed to write them
  // would be noticed. The step comes after the fields are wired because it is what starts the
  // page.
  GameControlSettings& OpenSettings() {
    Object& page = engine().CreateObject("SettingsPage");
    fill_ = &engine().CreateObject("fillImage").AddComponent<Image>();
    bar_ = &engine().CreateObject("volumeBarFill").AddComponent<Image>();
    fill_->fillAmount = bar_->fillAmount = 0.25f;
    GameControlSettings& settings = page.AddComponent<GameControlSettings>();
    settings.fillImage = fill_;
    settings.volumeBarFill = bar_;
    engine().Step();
    return settings;
  }

  // The result is dereferenced without a null check, so n must be a track that SetUp added.
  AudioSource& Music(int n) { return *audio_->MusicSource(n); }
  AudioSource& Sound(int n) { return *audio_->SoundSource(n); }

  AudioManager* audio_ = nullptr;
  Image* fill_ = nullptr;
  Image* bar_ = nullptr;
};

// Track zero is turned down to 0.3 first, so the 1.0 read afterwards must come from the page's
// start.
TEST_F(AudioSettingsTest, FreshInstallSettingsStartAtFullVolumeWithTrackZeroAudible) {
  Music(0).SetVolume(0.3f);
  OpenSettings();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundKey"), 1.0f);
  EXPECT_FLOAT_EQ(fill_->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(bar_->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(Music(0).volume(), 1.0f);
}

// The stored 0.4 and the listener's 0.9 differ on purpose: the bars take 0.4 while the listener
// keeps 0.9, so opening the page does not change what is heard overall.
TEST_F(AudioSettingsTest, StoredSettingsAreShownNotAppliedAtStart) {
  PlayerPrefs::SetFloat("soundKey", 0.4f);
  GameData::SetSoundKey(1);
  AudioListener::SetVolume(0.9f);
  OpenSettings();
  EXPECT_FLOAT_EQ(fill_->fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(bar_->fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(Music(0).volume(), 0.0f);  // sound is off
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.9f);
}

TEST_F(AudioSettingsTest, SetVolumeStoresTheClampedValueAndAppliesIt) {
  GameControlSettings& settings = OpenSettings();
  struct Case {
    float change, stored;
  };
  // Values inside, above, below and exactly on the limit. A change of 1.4 is stored and applied as
  // 1.0, yet the fill receives the raw 1.4.
  for (Case c : {Case{0.35f, 0.35f}, Case{1.4f, 1.0f}, Case{-0.2f, 0.0f}, Case{1.0f, 1.0f}}) {
    settings.SetVolume(c.change);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundKey"), c.stored) << c.change;
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.stored) << c.change;
    EXPECT_FLOAT_EQ(fill_->fillAmount, c.change) << c.change;  // the bar follows the control itself
  }
}

// Writes go both ways: 0.3 survives the switch turning to 1, and the 1 survives the volume moving
// to 0.6.
TEST_F(AudioSettingsTest, VolumeAndSoundSwitchLiveApartUnderSoundKey) {
  GameControlSettings& settings = OpenSettings();
  settings.SetVolume(0.3f);
  settings.CheckMusicBtn();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundKey"), 0.3f);
  EXPECT_EQ(GameData::GetSoundKey(), 1);
  settings.SetVolume(0.6f);
  EXPECT_EQ(GameData::GetSoundKey(), 1);
}

// The first press sets track zero's volume to 0 and leaves track one at 1. Track zero is then
// stopped by hand, so the second press has to start it again as well as restore its volume, which
// brings its play count from 1 to 2.
TEST_F(AudioSettingsTest, SoundButtonTwiceMutesThenRestartsAStoppedTrackZero) {
  GameControlSettings& settings = OpenSettings();
  audio_->PlayMusic(0);
  audio_->PlayMusic(1);
  settings.CheckMusicBtn();
  EXPECT_EQ(GameData::GetSoundKey(), 1);
  EXPECT_FLOAT_EQ(Music(0).volume(), 0.0f);
  EXPECT_TRUE(Music(0).isPlaying());  // muted, not stopped
  EXPECT_FLOAT_EQ(Music(1).volume(), 1.0f);
  Music(0).Stop();
  settings.CheckMusicBtn();
  EXPECT_EQ(GameData::GetSoundKey(), 0);
  EXPECT_FLOAT_EQ(Music(0).volume(), 1.0f);
  EXPECT_TRUE(Music(0).isPlaying());
  EXPECT_EQ(Music(0).playCount(), 2);
}

// Without a Stop between the presses the track is still running, so the second press must not play
// it again and the count stays at 1.
TEST_F(AudioSettingsTest, SoundButtonLeavesAPlayingTrackZeroRunning) {
  GameControlSettings& settings = OpenSettings();
  audio_->PlayMusic(0);
  settings.CheckMusicBtn();
  settings.CheckMusicBtn();
  EXPECT_EQ(Music(0).playCount(), 1);
}

TEST_F(AudioSettingsTest, PlayMusicDoesNotRestartAPlayingTrack) {
  audio_->PlayMusic(0);
  // The track must still be playing after these thirty steps, otherwise the next PlayMusic would
  // rightly start it again.
  engine().Step(30);
  audio_->PlayMusic(0);
  EXPECT_EQ(Music(0).playCount(), 1);
  Music(0).Stop();
  audio_->PlayMusic(0);
  EXPECT_EQ(Music(0).playCount(), 2);
}

// With the switch at 1 PlaySound does not start the effect at all, rather than playing it muted,
// hence a count of 0. Track one still starts, as the music has its own key.
TEST_F(AudioSettingsTest, SoundSwitchSilencesEffectsButNotMusic) {
  GameData::SetSoundKey(1);
  audio_->PlaySound(0);
  audio_->PlayMusic(1);
  EXPECT_FALSE(Sound(0).isPlaying());
  EXPECT_EQ(Sound(0).playCount(), 0);
  EXPECT_TRUE(Music(1).isPlaying());
  GameData::SetSoundKey(0);
  audio_->PlaySound(0);
  audio_->PlaySound(0);  // an effect restarts from its beginning
  EXPECT_EQ(Sound(0).playCount(), 2);
}

// While the key is 1, stop, mute and play have no effect: track zero keeps playing at full volume
// and track one never starts. Back at 0, muting reaches all three tracks, including those that
// were never played.
TEST_F(AudioSettingsTest, MusicSwitchGatesEveryMusicOperation) {
  audio_->PlayMusic(0);
  GameData::SetMusicKey(1);
  audio_->StopAllMusic();
  audio_->MuteAllMusic();
  audio_->PlayMusic(1);
  EXPECT_TRUE(Music(0).isPlaying());
  EXPECT_FLOAT_EQ(Music(0).volume(), 1.0f);
  EXPECT_FALSE(Music(1).isPlaying());
  GameData::SetMusicKey(0);
  audio_->MuteAllMusic();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Music(i).volume(), 0.0f);
  audio_->UnMuteAllMusic();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Music(i).volume(), 1.0f);
  audio_->StopAllMusic();
  EXPECT_FALSE(Music(0).isPlaying());
}

TEST_F(AudioSettingsTest, UnknownNumbersAreLoggedAndIgnored) {
  audio_->PlayMusic(7);
  audio_->PlaySound(-1);
  EXPECT_TRUE(Log::Contains("no music number 7"));
  EXPECT_TRUE(Log::Contains("no sound number -1"));
}

// Removing the newest manager leaves the instance null. It does not fall back to audio_, although
// that manager still exists.
TEST_F(AudioSettingsTest, NewestStartedManagerIsTheInstanceAndARemovedOneIsForgotten) {
  EXPECT_EQ(AudioManager::instance, audio_);
  AudioManager& next = engine().CreateObject("NextScene").AddComponent<AudioManager>();
  engine().Step();
  EXPECT_EQ(AudioManager::instance, &next);
  Destroy(next.gameObject());
  engine().Step();
  EXPECT_EQ(AudioManager::instance, nullptr);
}

}  // namespace
}  // namespace tf
