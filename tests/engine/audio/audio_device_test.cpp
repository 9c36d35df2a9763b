/*
 * Checks how the process-wide audio device is chosen and replaced: silent by default, a fresh
 * silent recorder on request, or the real output with a silent fallback. Every test plays the same
 * short clip and asks the device about the voice it got back. Since the device is shared by the
 * whole process, the fixture shuts it down after each test.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "support/temp_dir.h"
#include "sound_files.h"

using namespace eng;

namespace {

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = AssetRoot();
    SetAssetRoot(dir_.path());
    // 800 frames at 8000 Hz last 0.1 s, the step the silent fallback test advances by.
    sound_files::WriteFile(dir_.path() / "sound/shot.wav", sound_files::Wav(8000, 1, 16, 800));
    shot_ = AudioClip::Load("sound/shot.wav");
  }
  void TearDown() override {
    // The shutdown comes while shot_ is still held, and leaves the next test no device from this
    // one.
    AudioDevice::Shutdown();
    SetAssetRoot(oldRoot_);
  }

  TempDir dir_;
  std::filesystem::path oldRoot_;
  std::shared_ptr<const AudioClip> shot_;
};

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An unset variable is removed again, which is different from setting it to an empty string.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(AudioDeviceTest, TheProcessStartsSilent) {
  // An earlier test in the same process may have opened a device, so the starting state is made
  // first.
  AudioDevice::Shutdown();
  EXPECT_TRUE(AudioDevice::Get().IsSilent());
  EXPECT_EQ(&AudioDevice::Get(), &AudioDevice::Get());
}

TEST_F(AudioDeviceTest, UseSilentStartsAFreshRecord) {
  SilentAudioDevice& first = AudioDevice::UseSilent();
  EXPECT_EQ(&AudioDevice::Get(), &first);
  Voice loop = AudioDevice::Get().Play(*shot_, true, 1.0f);
  AudioDevice::Get().Play(*shot_, false, 1.0f);
  EXPECT_EQ(first.PlayCount("sound/shot.wav"), 2);

  SilentAudioDevice& second = AudioDevice::UseSilent();
  EXPECT_EQ(&AudioDevice::Get(), &second);
  EXPECT_TRUE(second.Played().empty());
  // A voice of the old device is not mistaken for one of the new.
  second.Play(*shot_, true, 1.0f);
  // The second device has a looping voice of its own by now, so a handle matched by a bare counter
  // could wrongly answer true.
  EXPECT_FALSE(second.IsPlaying(loop));
}

TEST_F(AudioDeviceTest, OpenRealPlaysOnTheSoundCard) {
  AudioDevice& device = AudioDevice::OpenReal();
  EXPECT_EQ(&AudioDevice::Get(), &device);
  ASSERT_FALSE(device.IsSilent());
  Voice voice = device.Play(*shot_, true, 1.0f);
  EXPECT_TRUE(device.IsPlaying(voice));
  // Reopening closes the old output first, and its voices with it.
  AudioDevice& again = AudioDevice::OpenReal();
  EXPECT_FALSE(again.IsSilent());
  // The voice was looping and would not have ended by itself; only the reopening can have stopped
  // it.
  EXPECT_FALSE(again.IsPlaying(voice));
}

TEST_F(AudioDeviceTest, WithoutASoundCardTheGameRunsSilently) {
  // The variable has to be set before OpenReal, since SDL reads it when its audio starts.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-card");
  LogCapture log;
  AudioDevice& device = AudioDevice::OpenReal();
  EXPECT_TRUE(device.IsSilent());
  EXPECT_EQ(log.Count(LogLevel::Warning, "sound device cannot be opened"), 1);
  Voice voice = device.Play(*shot_, false, 1.0f);
  EXPECT_TRUE(device.IsPlaying(voice));
  // The silent device keeps time only through Update: 0.1 s reaches the end of the clip exactly,
  // and the voice is over.
  device.Update(0.1);
  EXPECT_FALSE(device.IsPlaying(voice));
}

}  // namespace
