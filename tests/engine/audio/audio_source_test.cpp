/*
 * Loads small scenes from JSON written into a temporary asset folder and checks how AudioSource
 * components drive the audio device. The silent device is switched on before the scene loads,
 * because playOnAwake starts sound during loading. From there sound time moves with the frames the
 * test steps, so the lengths are exact.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/data/data_error.h"
#include "support/engine_fixture.h"
#include "audio/sound_files.h"

using namespace eng;

class AudioSourceTest : public EngineTest {};

TEST_F(AudioSourceTest, PlaysFromTheSceneStopsWithTheObjectAndEndsByGameTime) {
  SilentAudioDevice& device = AudioDevice::UseSilent();
  sound_files::WriteFile(dir_.path() / "sound/tick.wav", sound_files::Wav(22050, 1, 16, 11025));  // 0.5 s
  WriteAsset("scenes/S.json", R"({"objects": [
    {"name": "Hum", "components": [{"type": "AudioSource", "clip": "sound/tick.wav", "playOnAwake": true, "loop": true}]},
    {"name": "Shot", "components": [{"type": "AudioSource", "clip": "sound/tick.wav"}]}]})");
  engine().LoadSceneNow("S");
  auto* hum = scene().Find("Hum")->GetComponent<AudioSource>();
  auto* shot = scene().Find("Shot")->GetComponent<AudioSource>();
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
  shot->Play();
  // 29 frames of 1/60 s make about 0.483 s, just short of the clip's 0.5 s. Two more make about
  // 0.517 s.
  Frames(29);
  EXPECT_TRUE(shot->isPlaying());
  Frames(2);
  EXPECT_FALSE(shot->isPlaying()) << "a half-second clip ends after half a second of frames";
  EXPECT_TRUE(hum->isPlaying());
  scene().Find("Hum")->SetActive(false);
  EXPECT_FALSE(hum->isPlaying());
  // One start each for Hum and Shot; the loop's repeats are not counted as plays.
  EXPECT_EQ(device.PlayCount("sound/tick.wav"), 2);
}

TEST_F(AudioSourceTest, MissingClipIsADataError) {
  WriteAsset("scenes/S.json", R"({"objects": [{"components": [{"type": "AudioSource", "clip": "sound/none.wav"}]}]})");
  try {
    engine().LoadSceneNow("S");
    // Reached only if the load did not throw.
    FAIL();
  } catch (const DataError& e) {
    // The message must carry the JSON path of the faulty field, so that the author of a scene can
    // find it.
    EXPECT_NE(std::string(e.what()).find("/objects/0/components/0/clip"), std::string::npos) << e.what();
  }
}
