#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Sound files written by the tests themselves.
namespace sound_files {

inline void Put16(std::string& out, std::uint32_t v) {
  out += char(v & 0xff);
  out += char(v >> 8 & 0xff);
}
inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
inline void Put64(std::string& out, std::uint64_t v) {
  Put32(out, std::uint32_t(v));
  Put32(out, std::uint32_t(v >> 32));
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A WAV file of FRAMES sample frames of a quiet square wave. FORMAT is 1 for integer
// PCM, 3 for float.
inline std::string Wav(int rate, int channels, int bits, int frames, int format = 1) {
  const int frameBytes = bits / 8 * channels;
  std::string data;
  for (int f = 0; f < frames; ++f) {
    const bool high = (f / 20) % 2 == 0;
    for (int c = 0; c < channels; ++c) {
      if (format == 3) {
        const float v = high ? 0.25f : -0.25f;
        data.append(reinterpret_cast<const char*>(&v), 4);
      } else if (bits == 8) {
        data += char(high ? 160 : 96);
      } else {
        const std::int32_t v = (high ? 1 : -1) << (bits - 3);
        for (int b = 0; b < bits / 8; ++b) data += char(v >> (8 * b) & 0xff);
      }
    }
  }
  std::string out = "RIFF";
  Put32(out, 36 + std::uint32_t(data.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, format);
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * frameBytes);
  Put16(out, frameBytes);
  Put16(out, bits);
  out += "data";
  Put32(out, std::uint32_t(data.size()));
  return out + data;
}

// One Ogg page holding BODY (under 255 * 255 bytes). The checksum is left zero: the
// clip reader looks at page headers only.
inline std::string OggPage(int flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence,
                           const std::string& body) {
  std::string out = "OggS";
  out += char(0);
  out += char(flags);
  Put64(out, std::uint64_t(granule));
  Put32(out, serial);
  Put32(out, sequence);
  Put32(out, 0);
  std::string lacing;
  size_t left = body.size();
  while (left >= 255) {
    lacing += char(255);
    left -= 255;
  }
  lacing += char(left);
  out += char(lacing.size());
  return out + lacing + body;
}

// A Vorbis identification header packet.
inline std::string VorbisId(int channels, std::uint32_t rate) {
  std::string out = "\x01vorbis";
  Put32(out, 0);
  out += char(channels);
  Put32(out, rate);
  Put32(out, 0);
  Put32(out, 64000);
  Put32(out, 0);
  out += char(0xb8);
  out += char(1);
  return out;
}

constexpr int kFirst = 0x02, kLast = 0x04, kContinued = 0x01;

}  // namespace sound_files
