#include "engine/audio/silent_audio_device.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/asset_path.h"
#include "support/temp_dir.h"
#include "sound_files.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SilentAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = AssetRoot();
    SetAssetRoot(dir_.path());
    // Half a second, and a tenth of a second.
    sound_files::WriteFile(dir_.path() / "sound/engine.wav", sound_files::Wav(8000, 1, 16, 4000));
    sound_files::WriteFile(dir_.path() / "sound/shot.wav", sound_files::Wav(44100, 2, 16, 4410));
    engine_ = AudioClip::Load("sound/engine.wav");
    shot_ = AudioClip::Load("sound/shot.wav");
  }
  void TearDown() override { SetAssetRoot(oldRoot_); }

  void Step(int frames, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) device_.Update(dt);
  }

  TempDir dir_;
  std::filesystem::path oldRoot_;
  std::shared_ptr<const AudioClip> engine_, shot_;
  SilentAudioDevice device_;
};

TEST_F(SilentAudioDeviceTest, AClipEndsOnTheFrameItsLengthIsReached) {
  // 30 frames of 1/60 s, and 25 fixed steps of 0.02 s: summed in floating point both
  // come out a hair off 0.5, one way or the other.
  for (double dt : {kFrame, 0.02}) {
    const int frames = static_cast<int>(std::lround(0.5 / dt));
    Voice voice = device_.Play(*engine_, false, 1.0f);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(device_.IsPlaying(voice));
    Step(frames - 1, dt);
    EXPECT_TRUE(device_.IsPlaying(voice)) << dt;
    Step(1, dt);
    EXPECT_FALSE(device_.IsPlaying(voice)) << dt;
  }
}

TEST_F(SilentAudioDeviceTest, OnlyGameTimeEndsAClip) {
  Voice voice = device_.Play(*shot_, false, 1.0f);
  // A paused game passes zero frame times: the sound waits with it.
  Step(1000, 0.0);
  EXPECT_TRUE(device_.IsPlaying(voice));
  // One long frame ends it at once.
  Step(1, 3.0);
  EXPECT_FALSE(device_.IsPlaying(voice));
}

TEST_F(SilentAudioDeviceTest, ALoopPlaysUntilStopped) {
  Voice loop = device_.Play(*shot_, true, 0.5f);
  Step(600);
  EXPECT_TRUE(device_.IsPlaying(loop));
  device_.Stop(loop);
  EXPECT_FALSE(device_.IsPlaying(loop));
  EXPECT_EQ(device_.VoiceCount(), 0);
  // Stopping again, or a voice that was never started, does nothing.
  device_.Stop(loop);
  device_.Stop(Voice{});
  EXPECT_FALSE(device_.IsPlaying(Voice{}));
}

TEST_F(SilentAudioDeviceTest, TwoVoicesOfOneClipAreIndependent) {
  Voice first = device_.Play(*shot_, false, 1.0f);
  Step(3);
  Voice second = device_.Play(*shot_, false, 1.0f);
  EXPECT_NE(first, second);
  Step(3);  // 0.1 s: the first shot is over
  EXPECT_FALSE(device_.IsPlaying(first));
  EXPECT_TRUE(device_.IsPlaying(second));
  device_.Stop(first);  // an ended voice: the second one must be left alone
  EXPECT_TRUE(device_.IsPlaying(second));
  Step(3);
  EXPECT_FALSE(device_.IsPlaying(second));
}

TEST_F(SilentAudioDeviceTest, StopAllEndsLoopsAndOneShots) {
  Voice loop = device_.Play(*engine_, true, 1.0f);
  Voice shot = device_.Play(*shot_, false, 1.0f);
  device_.StopAll();
  EXPECT_FALSE(device_.IsPlaying(loop));
  EXPECT_FALSE(device_.IsPlaying(shot));
  EXPECT_EQ(device_.VoiceCount(), 0);
}

TEST_F(SilentAudioDeviceTest, VolumeIsClampedAndKeptPerVoice) {
  Voice loud = device_.Play(*engine_, true, 7.0f);
  Voice quiet = device_.Play(*engine_, true, 0.25f);
  EXPECT_EQ(device_.Volume(loud), 1.0f);
  EXPECT_EQ(device_.Volume(quiet), 0.25f);
  device_.SetVolume(quiet, -1.0f);
  EXPECT_EQ(device_.Volume(quiet), 0.0f);
  device_.SetVolume(loud, std::nanf(""));
  EXPECT_EQ(device_.Volume(loud), 0.0f);
  device_.SetVolume(loud, 0.75f);
  EXPECT_EQ(device_.Volume(loud), 0.75f);
  device_.Stop(loud);
  EXPECT_EQ(device_.Volume(loud), 0.0f);
  EXPECT_EQ(device_.Volume(quiet), 0.0f);
}

TEST_F(SilentAudioDeviceTest, EveryPlayIsRecordedWithItsGameTime) {
  device_.Play(*shot_, false, 1.0f);
  Step(30);
  device_.Play(*engine_, true, 0.5f);
  device_.Play(*shot_, false, 2.0f);
  EXPECT_EQ(device_.PlayCount("sound/shot.wav"), 2);
  EXPECT_EQ(device_.PlayCount("sound/engine.wav"), 1);
  EXPECT_EQ(device_.PlayCount("sound/none.wav"), 0);
  ASSERT_EQ(device_.Played().size(), 3u);
  const PlayRecord& loop = device_.Played()[1];
  EXPECT_EQ(loop.clip, "sound/engine.wav");
  EXPECT_NEAR(loop.time, 0.5, 1e-9);
  EXPECT_TRUE(loop.loop);
  EXPECT_EQ(loop.volume, 0.5f);
  EXPECT_EQ(device_.Played()[0].time, 0.0);
  EXPECT_FALSE(device_.Played()[2].loop);
  EXPECT_EQ(device_.Played()[2].volume, 1.0f);
  EXPECT_NEAR(device_.Time(), 0.5, 1e-9);
  device_.ClearPlayed();
  EXPECT_TRUE(device_.Played().empty());
  // The record is of starts: clearing it leaves the voices playing.
  EXPECT_EQ(device_.VoiceCount(), 2);
}

}  // namespace
