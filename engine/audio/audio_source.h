#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/core/component.h"
#include "engine/data/field_codec_fwd.h"

namespace eng {

// A field naming a sound file under assets/ ("sound/shot.wav"); loaded when read.
struct AudioClipRef {
  std::shared_ptr<const AudioClip> clip;
  explicit operator bool() const { return clip != nullptr; }
};

template <>
struct FieldCodec<AudioClipRef> : PlainCopy<AudioClipRef> {
  static void Read(AudioClipRef& out, const Json& j, ReadContext& ctx);
  static Json Write(const AudioClipRef& r);
};

// Plays one clip on the current audio device. Sounds stop with the component.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;

  void Play();
  // Plays CLIP once more on its own voice, leaving the current one alone.
  void PlayOneShot(const AudioClipRef& other, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  void SetClip(std::shared_ptr<const AudioClip> c) { clip.clip = std::move(c); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Voice voice_;
};

}  // namespace eng
