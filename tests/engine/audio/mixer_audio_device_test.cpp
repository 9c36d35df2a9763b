/*
 * Plays short generated sounds through the SDL_mixer device and checks voices, volumes, channel
 * growth and decoding. Each test gets a fresh asset folder, two loaded clips and an open device.
 * Sound runs here in real time, so tests that need a one-shot to finish poll for it, while loops
 * serve as sounds that stay busy until stopped. Several tests ask SDL_mixer directly about its
 * channels, to see that the device's own answers match what the mixer really does.
 */
#include "engine/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "engine/data/live_reload.h"
#include "support/temp_dir.h"
#include "sound_files.h"

using namespace eng;

namespace {

// The tests run on SDL's dummy audio driver, which consumes sound in real time.
class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  // The asset root has to point at the temporary folder before the clips are loaded, since they
  // are named by paths relative to it. At 22050 frames a second, blip's 441 frames last 20 ms and
  // hum's 2205 last 100 ms.
  void SetUp() override {
    oldRoot_ = AssetRoot();
    SetAssetRoot(dir_.path());
    sound_files::WriteFile(dir_.path() / "sound/blip.wav", sound_files::Wav(22050, 1, 16, 441));
    sound_files::WriteFile(dir_.path() / "sound/hum.wav", sound_files::Wav(22050, 1, 16, 2205));
    std::filesystem::copy_file(std::filesystem::path(__FILE__).parent_path() / "tone.ogg", dir_.path() / "tone.ogg");
    blip_ = AudioClip::Load("sound/blip.wav");
    hum_ = AudioClip::Load("sound/hum.wav");
    std::string why;
    device_ = MixerAudioDevice::Open(why);
    ASSERT_TRUE(device_) << why;
  }
  // The device is closed first, while the temporary asset root is still in force. The previous
  // root is then put back for whatever test runs next.
  void TearDown() override {
    device_.reset();
    SetAssetRoot(oldRoot_);
  }

  // Waits, up to a generous limit, for the voice to end on its own.
  bool EndsWithin(Voice voice, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
      if (!device_->IsPlaying(voice)) return true;
      SDL_Delay(5);
    }
    // Asks once more, for a voice that ended during the last delay.
    return !device_->IsPlaying(voice);
  }

  TempDir dir_;
  std::filesystem::path oldRoot_;
  std::shared_ptr<const AudioClip> blip_, hum_;
  std::unique_ptr<MixerAudioDevice> device_;
};

TEST_F(MixerAudioDeviceTest, AOneShotEndsByItselfAndALoopDoesNot) {
  // The loop starts first, so it has been playing for at least as long as the shot when the shot
  // ends.
  Voice loop = device_->Play(*blip_, true, 1.0f);
  Voice shot = device_->Play(*blip_, false, 1.0f);
  ASSERT_TRUE(loop);
  ASSERT_TRUE(shot);
  EXPECT_NE(loop, shot);
  EXPECT_TRUE(device_->IsPlaying(shot));
  EXPECT_TRUE(EndsWithin(shot, 5000));
  // The loop went round many times meanwhile (the clip lasts 20 ms).
  EXPECT_TRUE(device_->IsPlaying(loop));
  device_->Stop(loop);
  EXPECT_FALSE(device_->IsPlaying(loop));
}

TEST_F(MixerAudioDeviceTest, AnEndedVoiceDoesNotTakeOverItsChannelsNextSound) {
  Voice first = device_->Play(*blip_, false, 1.0f);
  ASSERT_TRUE(EndsWithin(first, 5000));
  // The first voice has ended, so its channel is free to be used again. The old handle must then
  // be dead: stopping it or setting its volume to 0 has to leave the second voice playing at 0.5.
  Voice second = device_->Play(*hum_, true, 0.5f);
  device_->Stop(first);
  device_->SetVolume(first, 0.0f);
  EXPECT_FALSE(device_->IsPlaying(first));
  EXPECT_TRUE(device_->IsPlaying(second));
  EXPECT_EQ(device_->Volume(second), 0.5f);
}

TEST_F(MixerAudioDeviceTest, VolumeReachesTheChannel) {
  Voice voice = device_->Play(*hum_, true, 0.5f);
  int channel = -1;
  // One voice is playing, so the one busy channel is the one it was given.
  for (int c = 0; c < device_->ChannelCount(); ++c)
    if (Mix_Playing(c)) channel = c;
  ASSERT_GE(channel, 0);
  // A volume of -1 asks SDL_mixer for the current value without changing it.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  // Volumes are clamped to 1, so 2.0 reads back as 1.0 and reaches the mixer as its maximum, not
  // as double.
  device_->SetVolume(voice, 2.0f);
  EXPECT_EQ(device_->Volume(voice), 1.0f);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
  device_->SetVolume(voice, 0.0f);
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(MixerAudioDeviceTest, ChannelsGrowWhenAllAreBusy) {
  std::vector<Voice> voices;
  // One loop more than the starting channels can hold. Loops do not end by themselves, so the last
  // one cannot reuse a channel and forces the count to double.
  for (int i = 0; i < MixerAudioDevice::kChannels + 1; ++i) voices.push_back(device_->Play(*hum_, true, 0.1f));
  EXPECT_EQ(device_->ChannelCount(), 2 * MixerAudioDevice::kChannels);
  for (Voice v : voices) EXPECT_TRUE(device_->IsPlaying(v));
  device_->StopAll();
  for (Voice v : voices) EXPECT_FALSE(device_->IsPlaying(v));
}

TEST_F(MixerAudioDeviceTest, PastTheChannelLimitASoundIsSkippedWithAWarning) {
  for (int i = 0; i < MixerAudioDevice::kMaxChannels; ++i) ASSERT_TRUE(device_->Play(*hum_, true, 0.1f));
  // Capturing starts after the channels are filled, so the count covers the refused sound alone.
  LogCapture log;
  EXPECT_FALSE(device_->Play(*blip_, false, 1.0f));
  EXPECT_EQ(log.Count(LogLevel::Warning, "sound/blip.wav"), 1);
  EXPECT_EQ(device_->ChannelCount(), MixerAudioDevice::kMaxChannels);
}

TEST_F(MixerAudioDeviceTest, OggVorbisPlays) {
  auto tone = AudioClip::Load("tone.ogg");
  device_->Preload(*tone);
  Voice voice = device_->Play(*tone, false, 1.0f);
  ASSERT_TRUE(voice);
  EXPECT_TRUE(device_->IsPlaying(voice));
  EXPECT_TRUE(EndsWithin(voice, 5000));
}

// The bytes of the sound on the one channel that plays.
size_t PlayingBytes(const MixerAudioDevice& device) {
  size_t bytes = 0;
  for (int channel = 0; channel < device.ChannelCount(); ++channel)
    if (Mix_Playing(channel)) bytes += Mix_GetChunk(channel)->alen;
  return bytes;
}

TEST_F(MixerAudioDeviceTest, ASoundChangedOnDiskIsDecodedAgainAfterALiveReload) {
  Voice before = device_->Play(*blip_, true, 1.0f);
  ASSERT_TRUE(before);
  const size_t blipBytes = PlayingBytes(*device_);
  ASSERT_GT(blipBytes, 0u);
  // Five times the frames at the same rate and format, so the decoded sound should be five times
  // as big.
  sound_files::WriteFile(blip_->File(), sound_files::Wav(22050, 1, 16, 5 * 441));
  // The three reload steps run in this order: set aside what is loaded, load again, then release
  // what was set aside. The clip is fetched anew afterwards.
  LiveReload::SetAsideAll();
  LiveReload::LoadAgainAll();
  LiveReload::ReleaseAll();
  auto changed = AudioClip::Load("sound/blip.wav");
  device_->Preload(*changed);
  EXPECT_FALSE(device_->IsPlaying(before)) << "the old sound is gone, and its voice with it";
  ASSERT_TRUE(device_->Play(*changed, true, 1.0f));
  // Also shows that the old loop has left its channel: had it still been playing, the sum would be
  // 1 + 5 = 6 times blipBytes.
  EXPECT_EQ(PlayingBytes(*device_), 5 * blipBytes);
}

TEST_F(MixerAudioDeviceTest, AClipTheMixerCannotDecodeIsLoggedOnceAndNotPlayed) {
  // Spoiled after the clip was loaded: the device decodes the file on its own.
  sound_files::WriteFile(hum_->File(), "not a sound any more");
  LogCapture log;
  // The first of three attempts to use the spoiled file. It logs the error; the two plays after it
  // return an empty voice and add nothing to the log.
  device_->Preload(*hum_);
  EXPECT_FALSE(device_->Play(*hum_, false, 1.0f));
  EXPECT_FALSE(device_->Play(*hum_, true, 1.0f));
  EXPECT_EQ(log.Count(LogLevel::Error, "sound/hum.wav"), 1);
}

}  // namespace
