/*
 * Ties scene components to the current audio device. A clip is loaded while its field is read,
 * preloaded on Awake, and played when the component is enabled with playOnAwake set. The device is
 * fetched anew for each use, and the component keeps only the id of its latest main voice. A
 * system registered at startup passes unscaled frame time to the device from EndFrame.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace eng {

Json FieldCodec<AudioClipRef>::Write(const AudioClipRef& r) { return r.clip ? Json(r.clip->Path()) : Json(nullptr); }

void FieldCodec<AudioClipRef>::Read(AudioClipRef& out, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("the path of a WAV or OGG file under assets/ (a string) or null", j);
  try {
    out.clip = AudioClip::Load(j.get<std::string>());
  } catch (const DataError& e) {
    ctx.FailNamed("a readable sound", e);
  }
}

void AudioSource::Awake() {
  if (clip) AudioDevice::Get().Preload(*clip.clip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  AudioDevice& device = AudioDevice::Get();
  // Stopping first keeps a replay from overlapping the old sound; a loop would otherwise play on
  // with its id lost.
  device.Stop(voice_);
  voice_ = device.Play(*clip.clip, loop, volume);
}

void AudioSource::PlayOneShot(const AudioClipRef& other, float volumeScale) {
  // The returned voice is not kept, so Stop does not reach this sound. A volume of 0.5 with a
  // scale of 0.5 plays at 0.25.
  if (other) AudioDevice::Get().Play(*other.clip, false, volume * volumeScale);
}

void AudioSource::Stop() {
  if (voice_) AudioDevice::Get().Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const { return voice_ && AudioDevice::Get().IsPlaying(voice_); }

SHEEP_COMPONENT(AudioSource, [](TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
});

namespace {
// Voices end by the game's own clock on the silent device, so runs stay repeatable.
class AudioSystem : public EngineSystem {
 public:
  void EndFrame() override { AudioDevice::Get().Update(Time::unscaledDeltaTime()); }
};
const bool registered = EngineSystems::Register("audio", 50, [] { return std::make_unique<AudioSystem>(); });
}  // namespace

}  // namespace eng
