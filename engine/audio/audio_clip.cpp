/*
 * Turns a sound path into a shared clip holding its path, file, version text and length in
 * seconds; no samples are kept. A load resolves the path and looks in the cache first, and only on
 * a miss checks the file and measures it, from the decoded bytes for WAV and from page headers for
 * Ogg. A clip enters the cache after every check has passed, so a failed load leaves no entry
 * behind. For a live reload the whole cache is set aside and filled again from disk, and the old
 * one is then either put back or dropped.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"

namespace eng {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold. "Shot.WAV" gives ".wav".
std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

double WavLength(const std::filesystem::path& file) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  // The argument 1 makes SDL close the file handle itself, so there is nothing to close here on
  // either outcome.
  if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1, &spec, &samples, &bytes))
    throw DataError(file.string(), "", std::string("expected a WAV sound (") + SDL_GetError() + ")");
  // Only the byte count is needed from here on, so the samples go before the checks that may
  // throw.
  SDL_FreeWAV(samples);
  // A frame is one sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176,400
  // bytes at 44,100 Hz are 44,100 frames, or 1 second. The integer division below drops an
  // incomplete last frame.
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frameBytes == 0 || spec.freq <= 0)
    throw DataError(file.string(), "", "expected a WAV sound with channels and a sample rate");
  return static_cast<double>(bytes / frameBytes) / spec.freq;
}

// Built byte by byte, lowest first, so neither the host's byte order nor the pointer's alignment
// matters: 01 02 00 00 gives 513. Each byte is widened before its shift, which keeps the top one
// out of a signed int's sign bit.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The halves are joined unsigned and converted last, so eight FF bytes come out as -1, the value
// the granule test below relies on.
std::int64_t Le64(const std::uint8_t* p) {
  return static_cast<std::int64_t>(std::uint64_t(Le32(p)) | std::uint64_t(Le32(p + 4)) << 32);
}

// The length of an Ogg Vorbis file from its page headers alone: the identification
// header gives the sample rate and the granule position of a stream's last page its
// sample count, so nothing is decoded. Chained streams add up; other codecs
// multiplexed into the file are ignored.
double OggVorbisLength(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(name, "", "the sound file cannot be opened");
  std::error_code ec;
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
  if (ec) throw DataError(name, "", "the sound file cannot be read");

  struct Stream {
    std::uint32_t serial;
    std::uint32_t rate;
    std::int64_t samples = 0;
  };
  std::vector<Stream> streams;
  std::int64_t offset = 0;
  // Captures offset by reference. It moves on only at the end of a pass, so an error names the
  // byte where the faulty page starts.
  auto fail = [&](const std::string& what) {
    throw DataError(name, "byte " + std::to_string(offset), what);
  };

  while (offset < size) {
    std::array<std::uint8_t, 27> header;
    std::array<std::uint8_t, 255> lacing;
    if (size - offset < 27) fail("expected an Ogg page header, the file is cut short");
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (std::string_view(reinterpret_cast<const char*>(header.data()), 4) != "OggS" || header[4] != 0)
      fail("expected an Ogg page (an Ogg Vorbis sound)");
    // One byte, so at most 255: the count can't overrun the lacing array.
    const int segments = header[26];
    in.read(reinterpret_cast<char*>(lacing.data()), segments);
    // The body's size is the sum of the lacing values: 255, 255 and 10 make 520 bytes, and with 27
    // + 3 bytes of header the next page starts 550 bytes further on.
    std::int64_t body = 0;
    for (int i = 0; i < segments; ++i) body += lacing[i];
    if (!in || offset + 27 + segments + body > size) fail("expected a whole Ogg page, the file is cut short");

    const bool firstPage = header[5] & 0x02;
    const std::int64_t granule = Le64(&header[6]);
    const std::uint32_t serial = Le32(&header[14]);
    auto stream = std::find_if(streams.begin(), streams.end(), [&](const Stream& s) { return s.serial == serial; });
    if (firstPage) {
      std::vector<std::uint8_t> packet(static_cast<size_t>(body));
      in.read(reinterpret_cast<char*>(packet.data()), body);
      static constexpr std::uint8_t kVorbisId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
      // The Vorbis identification header is 30 bytes long, so this size test also keeps the reads
      // of bytes 11 to 15 inside the packet. A first page of another codec adds no stream, and its
      // later pages then match no serial.
      if (packet.size() >= 30 && std::equal(std::begin(kVorbisId), std::end(kVorbisId), packet.begin())) {
        const std::uint32_t rate = Le32(&packet[12]);
        if (packet[11] == 0 || rate == 0) fail("expected a Vorbis stream with channels and a sample rate");
        if (stream != streams.end()) fail("expected one first page per Ogg stream");
        streams.push_back({serial, rate});
      }
    } else {
      // A granule position of -1 marks a page on which no packet ends.
      if (stream != streams.end() && granule >= 0) stream->samples = std::max(stream->samples, granule);
      // Only the first-page branch reads the body, so here it has to be skipped to bring the file
      // position to the next header.
      in.seekg(body, std::ios::cur);
    }
    offset += 27 + segments + body;
  }

  if (streams.empty()) throw DataError(name, "", "expected an Ogg Vorbis stream");
  double length = 0;
  // Each stream is divided by its own rate before adding: 88,200 samples at 44,100 Hz and 24,000
  // at 48,000 Hz make 2 + 0.5 = 2.5 seconds.
  for (const Stream& s : streams) {
    if (s.samples == 0) throw DataError(name, "", "expected Vorbis audio after the stream headers");
    length += static_cast<double>(s.samples) / s.rate;
  }
  return length;
}

using ClipCache = std::unordered_map<std::string, std::shared_ptr<const AudioClip>>;
// Never destroyed: sources may still let go of their clips at exit.
ClipCache& Clips() {
  static auto* clips = new ClipCache();
  return *clips;
}
ClipCache& ClipsAside() {
  static auto* aside = new ClipCache();
  return *aside;
}

// A live reload reads every sound whose file is still there again, so that a broken one
// stops it; the sources of the new scene take the new clips.
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "sounds", {[] { ClipsAside() = std::exchange(Clips(), {}); },
               [] {
                 // Walks the set-aside map because Load inserts into the live one, which could
                 // invalidate iterators over it. Sounds whose file is gone are skipped and not
                 // reported.
                 for (const auto& [file, clip] : ClipsAside()) {
                   std::error_code ec;
                   if (std::filesystem::exists(clip->File(), ec)) AudioClip::Load(clip->Path());
                 }
               },
               [] { Clips() = std::exchange(ClipsAside(), {}); }, [] { ClipsAside().clear(); }});

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::filesystem::path file = AssetPath(path).lexically_normal();
  // Keyed by the resolved file, so a changed asset root never serves another tree's clip.
  const std::string key = file.string();
  if (auto hit = Clips().find(key); hit != Clips().end()) return hit->second;

  const std::string ext = LowerExtension(file);
  if (ext != ".wav" && ext != ".ogg") throw DataError(key, "", "expected a .wav or .ogg sound file");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw DataError(key, "", "the sound file does not exist");
  const auto changed = std::filesystem::last_write_time(file, ec);
  const auto bytes = std::filesystem::file_size(file, ec);
  if (ec) throw DataError(key, "", "the sound file cannot be read (" + ec.message() + ")");
  const double length = ext == ".wav" ? WavLength(file) : OggVorbisLength(file);
  std::string version = std::to_string(changed.time_since_epoch().count()) + "/" + std::to_string(bytes);
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<const AudioClip> clip(new AudioClip(path, file, std::move(version), length));
  Clips().emplace(key, clip);
  return clip;
}

}  // namespace eng
