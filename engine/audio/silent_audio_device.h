#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

// One Play call on the silent device.
struct PlayRecord {
  std::string clip;  // the clip's path under assets/
  double time;       // the device's game time at the call, in seconds
  bool loop;
  float volume;
};

// Plays nothing and keeps time by Update alone: a clip ends once the game time passed
// to Update adds up to its length, so stepped headless runs end sounds exactly as the
// frames say. Every Play is recorded for tests and scripted runs.
class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice() = default;

  Voice Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void StopAll() override;
  bool IsPlaying(Voice voice) const override;
  void SetVolume(Voice voice, float volume) override;
  float Volume(Voice voice) const override;
  void Preload(const AudioClip& clip) override {}
  void Update(double dt) override;
  bool IsSilent() const override { return true; }

  // Game time in seconds: the sum of every dt passed to Update.
  double Time() const { return time_; }
  // Every Play since the device was made (or last cleared), oldest first.
  const std::vector<PlayRecord>& Played() const { return played_; }
  // How many times the clip at PATH (under assets/) was started.
  int PlayCount(std::string_view path) const;
  void ClearPlayed() { played_.clear(); }
  // Voices still playing.
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Playing {
    Voice voice;
    double length;
    bool loop;
    float volume;
    double elapsed = 0;
  };
  Playing* Find(Voice voice);
  const Playing* Find(Voice voice) const;

  std::vector<Playing> voices_;
  std::vector<PlayRecord> played_;
  double time_ = 0;
};

}  // namespace eng
