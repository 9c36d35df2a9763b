/*
 * Plays clips on SDL_mixer channels and finds them again by voice id. Play fetches the decoded
 * chunk, takes a free channel and records the new voice and its volume under that channel's
 * number; later calls look the voice up there. A sound that ends by itself leaves its record
 * behind, so the lookup also asks the mixer whether the channel still plays. The device owns the
 * chunks and halts the channels using one before freeing it.
 */
#include "engine/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {
// Expects a volume already clamped to 0 to 1. MIX_MAX_VOLUME is 128, so 0.5 gives 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // Only a warning, since WAV sounds can play without the Ogg decoder.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Warning(std::string("Ogg Vorbis sounds cannot be decoded: ") + Mix_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    why = Mix_GetError();
    // Undoes the earlier steps in reverse, so a failed open does not keep SDL's audio subsystem
    // held.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Log::Info("Sound output: " + std::string(SDL_GetCurrentAudioDriver()) + ", " + std::to_string(frequency) + " Hz, " +
            std::to_string(channels) + " channels");
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::MixerAudioDevice() {
  // Both vectors take the count the mixer really allocated. ChannelCount reads their size, so they
  // must be resized with each new allocation.
  const int count = Mix_AllocateChannels(kChannels);
  channelVoices_.resize(count);
  channelVolumes_.resize(count);
}

MixerAudioDevice::~MixerAudioDevice() {
  // Chunks may be freed only once no channel plays them.
  Mix_HaltChannel(-1);
  for (auto& [file, decoded] : chunks_) Mix_FreeChunk(decoded.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) {
  const std::string file = clip.File().string();
  auto it = chunks_.find(file);
  if (it != chunks_.end() && it->second.version == clip.Version()) return it->second.chunk;
  if (it != chunks_.end()) {
    // The file has changed since (a live reload): the old sound goes, and with it any
    // voice still playing it, since a chunk may be freed only once no channel plays it.
    for (int channel = 0; channel < ChannelCount(); ++channel)
      if (it->second.chunk && Mix_GetChunk(channel) == it->second.chunk) Mix_HaltChannel(channel);
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) Log::Error("Sound " + clip.Path() + " cannot be decoded: " + Mix_GetError());
  // A failed decode is stored too, as a null chunk: later calls for the same version return null
  // at once, without decoding or logging again.
  chunks_.emplace(file, Decoded{clip.Version(), chunk});
  return chunk;
}

int MixerAudioDevice::FreeChannel() {
  // The -1 asks for a free channel in any group. While none is free the number doubles, 32 to 64,
  // 128 and then 256, after which -1 goes back to the caller.
  int channel = Mix_GroupAvailable(-1);
  while (channel < 0 && ChannelCount() < kMaxChannels) {
    const int count = Mix_AllocateChannels(ChannelCount() * 2);
    channelVoices_.resize(count);
    channelVolumes_.resize(count);
    channel = Mix_GroupAvailable(-1);
  }
  return channel;
}

Voice MixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return {};
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Warning("All " + std::to_string(ChannelCount()) + " sound channels are busy: " + clip.Path() +
                 " is not played");
    return {};
  }
  volume = ClampVolume(volume);
  // The volume goes first so the sound never starts at the channel's previous one.
  Mix_Volume(channel, MixVolume(volume));
  // The loop count is the number of extra passes: 0 plays once, -1 repeats without end.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error("Sound " + clip.Path() + " cannot be played: " + Mix_GetError());
    return {};
  }
  const Voice voice = NewVoice();
  channelVoices_[channel] = voice;
  channelVolumes_[channel] = volume;
  return voice;
}

int MixerAudioDevice::ChannelOf(Voice voice) const {
  if (!voice) return -1;
  // Ids are unique, so the first match settles it. Once a channel is reused its record holds the
  // newer voice, and the older one is no longer found.
  for (int channel = 0; channel < ChannelCount(); ++channel)
    if (channelVoices_[channel] == voice) return Mix_Playing(channel) ? channel : -1;
  return -1;
}

void MixerAudioDevice::Stop(Voice voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoices_[channel] = {};
}

void MixerAudioDevice::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(channelVoices_.begin(), channelVoices_.end(), Voice{});
}

bool MixerAudioDevice::IsPlaying(Voice voice) const { return ChannelOf(voice) >= 0; }

void MixerAudioDevice::SetVolume(Voice voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  channelVolumes_[channel] = ClampVolume(volume);
  Mix_Volume(channel, MixVolume(channelVolumes_[channel]));
}

float MixerAudioDevice::Volume(Voice voice) const {
  const int channel = ChannelOf(voice);
  return channel < 0 ? 0.0f : channelVolumes_[channel];
}

}  // namespace eng
