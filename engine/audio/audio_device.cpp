#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"

namespace eng {
namespace {
std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

AudioDevice& AudioDevice::Get() {
  auto& device = Current();
  if (!device) device = std::make_unique<SilentAudioDevice>();
  return *device;
}

SilentAudioDevice& AudioDevice::UseSilent() {
  Current().reset();
  auto silent = std::make_unique<SilentAudioDevice>();
  SilentAudioDevice& result = *silent;
  Current() = std::move(silent);
  return result;
}

AudioDevice& AudioDevice::OpenReal() {
  // The old device goes first: SDL has one audio output to give.
  Current().reset();
  std::string why;
  if (auto mixer = MixerAudioDevice::Open(why)) {
    Current() = std::move(mixer);
  } else {
    Log::Warning("The sound device cannot be opened (" + why + "): the game runs without sound");
    Current() = std::make_unique<SilentAudioDevice>();
  }
  return *Current();
}

void AudioDevice::Shutdown() { Current().reset(); }

Voice AudioDevice::NewVoice() {
  static std::uint64_t last = 0;
  return Voice{++last};
}

float AudioDevice::ClampVolume(float volume) {
  // A NaN volume would reach the mixer as garbage: treat it as silence.
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace eng
