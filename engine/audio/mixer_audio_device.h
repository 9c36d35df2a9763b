#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace eng {

// The sound card through SDL_mixer: each voice is a chunk on a mixer channel. Clips are
// decoded on Preload or first Play and kept until the device closes or their file
// changes (a live reload). Channels grow in number when every one is busy, up to a
// fixed limit.
class MixerAudioDevice final : public AudioDevice {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMaxChannels = 256;

  // Opens SDL's audio output; returns null with WHY set when it cannot be opened.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& why);
  ~MixerAudioDevice() override;

  Voice Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void StopAll() override;
  bool IsPlaying(Voice voice) const override;
  void SetVolume(Voice voice, float volume) override;
  float Volume(Voice voice) const override;
  void Preload(const AudioClip& clip) override { Chunk(clip); }
  // The mixer plays in real time on its own thread: there is nothing to advance.
  void Update(double dt) override {}
  bool IsSilent() const override { return false; }

  int ChannelCount() const { return static_cast<int>(channelVoices_.size()); }

 private:
  MixerAudioDevice();
  // The decoded clip, or null (logged once) when SDL_mixer cannot decode it.
  Mix_Chunk* Chunk(const AudioClip& clip);
  int FreeChannel();
  // The channel the voice plays on, or -1 once it has ended.
  int ChannelOf(Voice voice) const;

  // By file: the decoded sound of the file's version that was played last.
  struct Decoded {
    std::string version;
    Mix_Chunk* chunk;
  };
  std::unordered_map<std::string, Decoded> chunks_;
  // Per channel, the voice started on it last and that voice's volume. The channel
  // may since have ended by itself; Mix_Playing tells.
  std::vector<Voice> channelVoices_;
  std::vector<float> channelVolumes_;
};

}  // namespace eng
