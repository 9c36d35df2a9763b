#include "engine/render/raster_disk_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

// The second layout keeps the pixels as the atlas takes them (ARGB8888); the first
// kept them as RGBA32, and its entries are made anew.
constexpr std::array<char, 8> kMagic{'S', 'H', 'R', 'A', 'S', 'T', 'R', '2'};
constexpr std::uint64_t kSeedA = 0x51ED2701A3C4E5F1ull, kSeedB = 0x9B1F0E3D2C4A6871ull;
constexpr std::uint64_t kSeedPixels = 0x2545F4914F6CDD1Dull;
// Bounds a header may claim before anything is allocated for it.
constexpr std::uint32_t kLongestSide = 16384;

struct Header {
  std::array<char, 8> magic;
  std::uint32_t rasteriser;  // SDL_image's version: a new rasteriser may draw otherwise
  std::uint32_t request;
  std::uint32_t width, height;
  std::uint64_t contentA, contentB, contentSize;
  std::uint64_t pixels;
};

std::uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return static_cast<std::uint32_t>(v->major) << 16 | static_cast<std::uint32_t>(v->minor) << 8 | v->patch;
}

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

std::uint64_t HashBytes(const void* bytes, std::size_t size, std::uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = seed ^ (size * 0x9E3779B97F4A7C15ull);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ Mix(word)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, p + i, size - i);
  return Mix(h ^ Mix(tail ^ (size - i)));
}

std::filesystem::path RasterDiskCache::UserFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".cache";
  else
    return {};
  return base / "SheepStudio" / "Sheep" / "sprites";
}

std::filesystem::path RasterDiskCache::EntryPath(std::string_view svgText, int request) const {
  std::uint64_t a = HashBytes(svgText.data(), svgText.size(), kSeedA);
  return folder_ / (Hex(a) + "-" + std::to_string(request) + ".raster");
}

SDL_Surface* RasterDiskCache::Load(std::string_view svgText, int request) const {
  std::ifstream in(EntryPath(svgText, request), std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (h.magic != kMagic || h.rasteriser != RasteriserVersion() || h.request != static_cast<std::uint32_t>(request))
    return nullptr;
  if (h.contentSize != svgText.size() || h.contentA != HashBytes(svgText.data(), svgText.size(), kSeedA) ||
      h.contentB != HashBytes(svgText.data(), svgText.size(), kSeedB))
    return nullptr;
  if (h.width == 0 || h.height == 0 || h.width > kLongestSide || h.height > kLongestSide) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32, kFormat);
  if (!surface) return nullptr;
  // A 32-bit surface's rows are packed: the pixels read straight into it.
  const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * h.height;
  bool whole = surface->pitch == static_cast<int>(h.width) * 4 &&
               in.read(static_cast<char*>(surface->pixels), static_cast<std::streamsize>(bytes)) && in.peek() == EOF;
  if (!whole || HashBytes(surface->pixels, bytes, kSeedPixels) != h.pixels) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool RasterDiskCache::Store(std::string_view svgText, int request, SDL_Surface* surface) const {
  if (folder_.empty() || !surface) return false;
  SDL_Surface* packed =
      surface->format->format == kFormat ? surface : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
  if (!packed) return false;
  const std::size_t row = static_cast<std::size_t>(packed->w) * 4;
  std::vector<char> pixels(row * packed->h);
  for (int y = 0; y < packed->h; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const char*>(packed->pixels) + y * packed->pitch, row);
  Header h{kMagic,
           RasteriserVersion(),
           static_cast<std::uint32_t>(request),
           static_cast<std::uint32_t>(packed->w),
           static_cast<std::uint32_t>(packed->h),
           HashBytes(svgText.data(), svgText.size(), kSeedA),
           HashBytes(svgText.data(), svgText.size(), kSeedB),
           svgText.size(),
           HashBytes(pixels.data(), pixels.size(), kSeedPixels)};
  if (packed != surface) SDL_FreeSurface(packed);

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path entry = EntryPath(svgText, request);
  // A name of its own per writer: two runs, or two threads, may store one entry at once.
  static std::atomic<unsigned> writes{0};
  std::filesystem::path temp = entry;
  temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(writes++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, entry, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace eng
