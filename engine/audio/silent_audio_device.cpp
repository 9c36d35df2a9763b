/*
 * Imitates playback with a list of running voices whose elapsed time grows only in Update. Play
 * adds to that list and to a separate history; stopping or finishing a voice removes it from the
 * list alone, so the history outlives the sounds.
 */
#include "engine/audio/silent_audio_device.h"
#include "engine/core/check.h"

#include <algorithm>

namespace eng {
namespace {
// Frame times summed in floating point drift below the exact total; a microsecond of
// slack keeps a 0.5 s clip ending on the frame that reaches 0.5 s.
constexpr double kEndSlack = 1e-6;
}  // namespace

Voice SilentAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
  volume = ClampVolume(volume);
  Voice voice = NewVoice();
  voices_.push_back({voice, clip.Length(), loop, volume});
  // Keeps the clamped volume at the start; a later SetVolume does not change this record.
  played_.push_back({clip.Path(), time_, loop, volume});
  return voice;
}

void SilentAudioDevice::Stop(Voice voice) {
  std::erase_if(voices_, [&](const Playing& p) { return p.voice == voice; });
}

void SilentAudioDevice::StopAll() { voices_.clear(); }

// The pointer leads into voices_, so it is good only until voices are next added or removed.
SilentAudioDevice::Playing* SilentAudioDevice::Find(Voice voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return p.voice == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

const SilentAudioDevice::Playing* SilentAudioDevice::Find(Voice voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return p.voice == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

bool SilentAudioDevice::IsPlaying(Voice voice) const { return Find(voice) != nullptr; }

void SilentAudioDevice::SetVolume(Voice voice, float volume) {
  if (Playing* p = Find(voice)) p->volume = ClampVolume(volume);
}

float SilentAudioDevice::Volume(Voice voice) const {
  const Playing* p = Find(voice);
  return p ? p->volume : 0.0f;
}

void SilentAudioDevice::Update(double dt) {
  SHEEP_CHECK(dt >= 0, "audio time runs forward only");
  time_ += dt;
  for (Playing& p : voices_) p.elapsed += dt;
  // Looping voices stay however long they have run. Others leave only here or when stopped, so
  // even a clip of zero length counts as playing until the next Update.
  std::erase_if(voices_, [](const Playing& p) { return !p.loop && p.elapsed >= p.length - kEndSlack; });
}

int SilentAudioDevice::PlayCount(std::string_view path) const {
  return static_cast<int>(
      std::count_if(played_.begin(), played_.end(), [&](const PlayRecord& r) { return r.clip == path; }));
}

}  // namespace eng
