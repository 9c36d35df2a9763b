#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"

namespace eng {

class SilentAudioDevice;

// Where sounds are played: the sound card through SDL_mixer, or the silent device of
// headless runs and tests. The process has one current device (Get); a voice plays a
// clip once or in a loop until it ends or is stopped.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts CLIP at VOLUME (0 to 1, clamped). A looping clip plays until stopped.
  // Returns the empty voice, with the reason logged, when the clip cannot be played.
  virtual Voice Play(const AudioClip& clip, bool loop, float volume) = 0;
  // Does nothing for a voice that has ended, was stopped, or is empty.
  virtual void Stop(Voice voice) = 0;
  virtual void StopAll() = 0;
  virtual bool IsPlaying(Voice voice) const = 0;
  // VOLUME is 0 to 1, clamped; a voice that is not playing is left alone.
  virtual void SetVolume(Voice voice, float volume) = 0;
  // The voice's volume (0 to 1), or 0 once it is not playing.
  virtual float Volume(Voice voice) const = 0;
  // Readies CLIP so that its first Play does not stall a frame (call at scene load).
  virtual void Preload(const AudioClip& clip) = 0;
  // Once per frame; DT is the game time in seconds since the previous call.
  virtual void Update(double dt) = 0;
  virtual bool IsSilent() const = 0;

  // The current device; the silent one until OpenReal succeeds.
  static AudioDevice& Get();
  // Makes a fresh silent device current (its record starts empty) and returns it.
  static SilentAudioDevice& UseSilent();
  // Opens the sound card and makes it current. When it cannot be opened a warning is
  // logged and a silent device becomes current instead: the game runs on without sound.
  static AudioDevice& OpenReal();
  // Closes the current device (call before SDL_Quit); a later Get makes a silent one.
  static void Shutdown();

 protected:
  AudioDevice() = default;
  static Voice NewVoice();
  static float ClampVolume(float volume);
};

}  // namespace eng
