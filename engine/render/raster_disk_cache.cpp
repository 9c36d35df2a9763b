/*
 * Maps an SVG's bytes and a requested size to a file of header and packed ARGB pixels, and moves
 * rasters between such files and SDL surfaces. Store writes an entry; Load first looks in the map
 * that ReadAhead filled and otherwise goes to ReadEntry, which accepts a file only when its
 * header, length and pixel hash agree with the request. The first-frame lists go through the same
 * WriteByRename as the entries and tell ReadAhead which images to hash and look up. The read-ahead
 * map changes after construction and is touched under aheadMutex_, while file reading happens
 * outside that lock.
 */
#include "engine/render/raster_disk_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/asset_path.h"

namespace eng {
namespace {

// The second layout keeps the pixels as the atlas takes them (ARGB8888); the first
// kept them as RGBA32. The third checks the pixels with PixelHash. Entries of an
// older layout are made anew.
constexpr std::array<char, 8> kMagic{'S', 'H', 'R', 'A', 'S', 'T', 'R', '3'};
// kSeedA gives the hash in the file name, kSeedB a second one over the same bytes, so two SVGs
// that share a name are still told apart. Changing a seed makes the entries on disk unusable, as
// their hashes no longer match.
constexpr std::uint64_t kSeedA = 0x51ED2701A3C4E5F1ull, kSeedB = 0x9B1F0E3D2C4A6871ull;
constexpr std::uint64_t kSeedPixels = 0x2545F4914F6CDD1Dull;
// Bounds a header may claim before anything is allocated for it.
constexpr std::uint32_t kLongestSide = 16384;
// The first line of a first frame's list, and the most entries one is read for.
constexpr std::string_view kListHeader = "sheep first frame 1";
// A longer list is cut at this count, not refused.
constexpr std::size_t kLongestList = 4096;

// Written and read as raw memory, in the machine's own byte order. The fields leave no padding: 24
// bytes up to height, then four 8-byte values, 56 in all. A change to the fields needs a new
// kMagic, or old files would be read with the wrong layout.
struct Header {
  std::array<char, 8> magic;
  std::uint32_t rasteriser;  // SDL_image's version: a new rasteriser may draw otherwise
  std::uint32_t request;
  std::uint32_t width, height;
  std::uint64_t contentA, contentB, contentSize;
  std::uint64_t pixels;
};

// One byte each for minor and patch: 2.6.3 becomes 0x020603.
std::uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return static_cast<std::uint32_t>(v->major) << 16 | static_cast<std::uint32_t>(v->minor) << 8 | v->patch;
}

// Each step can be undone, so different inputs give different outputs; zero stays zero.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// Padded to 16 digits, which with the terminator fill the 17 bytes exactly.
std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// HashBytes over four interleaved lanes: a start checks megabytes of pixels, and four
// independent chains run about four times as fast as one.
std::uint64_t PixelHash(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t lane[4] = {kSeedPixels, kSeedPixels ^ 0x9E3779B97F4A7C15ull, kSeedPixels ^ 0xC2B2AE3D27D4EB4Full,
                           kSeedPixels ^ 0x165667B19E3779F9ull};
  std::size_t i = 0;
  // A round takes 32 bytes, eight per lane: of 100 bytes, three rounds take 96 and the last 4 go
  // to HashBytes below, with the full size as its seed.
  for (; i + 32 <= size; i += 32)
    for (int l = 0; l < 4; ++l) {
      std::uint64_t word;
      std::memcpy(&word, p + i + 8 * l, 8);
      lane[l] = (lane[l] ^ Mix(word)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    }
  std::uint64_t h = HashBytes(p + i, size - i, size);
  // The lanes are folded in one after another, so the same lane values in another order give
  // another hash.
  for (std::uint64_t v : lane) h = Mix(h ^ Mix(v));
  return h;
}

// Writes PIECES into FOLDER as FILE through a temporary file of this writer's own (two
// runs, or two threads, may write one file at once) renamed over it, so that a reader
// never sees half of one. False when it cannot be written.
bool WriteByRename(const std::filesystem::path& folder, const std::filesystem::path& file,
                   std::initializer_list<std::string_view> pieces) {
  // The error is not looked at here: without the folder the temporary file fails to open, and the
  // flush below reports it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  static std::atomic<unsigned> writes{0};
  // The temporary name sits beside the target, so the rename stays within one file system. The
  // process id separates runs, the counter separates threads and repeated writes.
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(writes++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (std::string_view piece : pieces) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    // A stream keeps its failed state, so this one test covers the opening, every write and the
    // flush.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace

std::uint64_t HashBytes(const void* bytes, std::size_t size, std::uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // The size goes into the start value, so inputs that differ only in trailing zero bytes start
  // apart.
  std::uint64_t h = seed ^ (size * 0x9E3779B97F4A7C15ull);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ Mix(word)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }
  // The last 0 to 7 bytes, padded with zeros: 13 bytes make one full word and a tail of five.
  std::uint64_t tail = 0;
  std::memcpy(&tail, p + i, size - i);
  return Mix(h ^ Mix(tail ^ (size - i)));
}

std::filesystem::path RasterDiskCache::UserFolder() {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset. With the empty path returned at the end,
  // Store and RememberFirstFrame do nothing and return false.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".cache";
  else
    return {};
  return base / "SheepStudio" / "Sheep" / "sprites";
}

// SVGs whose first hash and request agree share this path: the later Store replaces the earlier
// entry, and ReadEntry tells them apart by the second hash.
std::filesystem::path RasterDiskCache::EntryPath(std::string_view svgText, int request) const {
  std::uint64_t a = HashBytes(svgText.data(), svgText.size(), kSeedA);
  return folder_ / (Hex(a) + "-" + std::to_string(request) + ".raster");
}

RasterDiskCache::RasterDiskCache(std::filesystem::path folder)
    : folder_(std::move(folder)), rasteriser_(RasteriserVersion()), format_(SDL_AllocFormat(kFormat)) {}

RasterDiskCache::~RasterDiskCache() {
  DropReadAhead();
  if (format_) SDL_FreeFormat(format_);
}

SDL_Surface* RasterDiskCache::Load(std::string_view svgText, int request) const {
  {
    // Held for the lookup only: the block ends before ReadEntry, so a disk read does not hold up
    // other threads.
    std::lock_guard lock(aheadMutex_);
    if (!ahead_.empty())
      if (auto it = ahead_.find(EntryPath(svgText, request).string()); it != ahead_.end()) {
        // Taken out of the map before it is checked, so a surface read ahead has one owner. A
        // second Load of the same raster reads the disk.
        Ahead kept = it->second;
        ahead_.erase(it);
        // The key already stands for the first hash and the request; the size and second hash
        // settle whether these are the same bytes.
        if (kept.contentSize == svgText.size() && kept.contentB == HashBytes(svgText.data(), svgText.size(), kSeedB))
          return kept.surface;
        SDL_FreeSurface(kept.surface);
      }
  }
  return ReadEntry(svgText, request);
}

SDL_Surface* RasterDiskCache::ReadEntry(std::string_view svgText, int request) const {
  std::ifstream in(EntryPath(svgText, request), std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (h.magic != kMagic || h.rasteriser != rasteriser_ || h.request != static_cast<std::uint32_t>(request))
    return nullptr;
  if (h.contentSize != svgText.size() || h.contentA != HashBytes(svgText.data(), svgText.size(), kSeedA) ||
      h.contentB != HashBytes(svgText.data(), svgText.size(), kSeedB))
    return nullptr;
  // Checked before the surface is made, so a damaged header cannot ask for a huge allocation.
  if (h.width == 0 || h.height == 0 || h.width > kLongestSide || h.height > kLongestSide) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32, kFormat);
  if (!surface) return nullptr;
  // A 32-bit surface's rows are packed: the pixels read straight into it.
  const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * h.height;
  // The peek refuses a file that goes on after the pixels its header claims.
  bool whole = surface->pitch == static_cast<int>(h.width) * 4 &&
               in.read(static_cast<char*>(surface->pixels), static_cast<std::streamsize>(bytes)) && in.peek() == EOF;
  if (!whole || PixelHash(surface->pixels, bytes) != h.pixels) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool RasterDiskCache::Store(std::string_view svgText, int request, SDL_Surface* surface) const {
  if (folder_.empty() || !surface) return false;
  // A converted surface belongs to this method and is freed below; the caller's own is left to the
  // caller.
  SDL_Surface* packed =
      surface->format->format == kFormat ? surface : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
  if (!packed) return false;
  const std::size_t row = static_cast<std::size_t>(packed->w) * 4;
  std::vector<char> pixels(row * packed->h);
  // Copied row by row to leave out any padding at the row ends, since ReadEntry hashes rows of
  // exactly width times 4 bytes.
  for (int y = 0; y < packed->h; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const char*>(packed->pixels) + y * packed->pitch, row);
  Header h{kMagic,
           rasteriser_,
           static_cast<std::uint32_t>(request),
           static_cast<std::uint32_t>(packed->w),
           static_cast<std::uint32_t>(packed->h),
           HashBytes(svgText.data(), svgText.size(), kSeedA),
           HashBytes(svgText.data(), svgText.size(), kSeedB),
           svgText.size(),
           PixelHash(pixels.data(), pixels.size())};
  if (packed != surface) SDL_FreeSurface(packed);

  return WriteByRename(folder_, EntryPath(svgText, request),
                       {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
                        std::string_view(pixels.data(), pixels.size())});
}

std::filesystem::path RasterDiskCache::ListPath(const std::string& scene) const {
  std::string name;
  // The unsigned char keeps isalnum's argument in its valid range. "Level 1" becomes "Level_1".
  for (unsigned char c : scene) name += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  // Two scene names that differ only in the characters replaced stay apart.
  return folder_ / ("first-frame-" + name + "-" + Hex(HashBytes(scene.data(), scene.size(), kSeedA)) + ".list");
}

bool RasterDiskCache::RememberFirstFrame(const std::string& scene, const std::vector<Wanted>& list) const {
  if (folder_.empty()) return false;
  std::string text(kListHeader);
  text += '\n';
  // A wanted raster that would make a malformed line is left out, because FirstFrame gives up the
  // whole list over one such line. A line reads like "256 art/sheep.svg".
  for (const Wanted& w : list)
    if (w.request > 0 && !w.path.empty() && w.path.find('\n') == std::string::npos)
      text += std::to_string(w.request) + ' ' + w.path + '\n';
  return WriteByRename(folder_, ListPath(scene), {text});
}

std::vector<RasterDiskCache::Wanted> RasterDiskCache::FirstFrame(const std::string& scene) const {
  std::ifstream in(ListPath(scene), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line) || line != kListHeader) return {};
  std::vector<Wanted> list;
  while (std::getline(in, line) && list.size() < kLongestList) {
    std::istringstream fields(line);
    Wanted w;
    // Exactly one space is consumed after the number and the rest of the line is the path, so
    // paths may contain spaces.
    if (!(fields >> w.request) || w.request <= 0 || w.request > static_cast<int>(kLongestSide) || fields.get() != ' ')
      return {};
    std::getline(fields, w.path);
    if (w.path.empty()) return {};
    list.push_back(std::move(w));
  }
  return list;
}

int RasterDiskCache::ReadAhead(const std::string& scene) const {
  int read = 0;
  for (const Wanted& w : FirstFrame(scene)) {
    std::filesystem::path file(w.path);
    if (!file.is_absolute()) file = AssetPath(w.path);
    std::ifstream in(file, std::ios::binary);
    std::string svgText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open leaves the stream failed without end of file, and is skipped.
    if (!in && !in.eof()) continue;
    SDL_Surface* surface = ReadEntry(svgText, w.request);
    if (!surface) continue;
    Ahead kept{surface, HashBytes(svgText.data(), svgText.size(), kSeedB), svgText.size()};
    std::lock_guard lock(aheadMutex_);
    auto [it, added] = ahead_.emplace(EntryPath(svgText, w.request).string(), kept);
    // Two listed images with the same bytes and size, or a repeated ReadAhead, lead to one key:
    // the first surface stays, the second is freed and not counted.
    if (!added) SDL_FreeSurface(surface);
    read += added;
  }
  return read;
}

// Freeing and clearing happen under one lock, so no Load can find a surface already freed.
void RasterDiskCache::DropReadAhead() const {
  std::lock_guard lock(aheadMutex_);
  for (auto& [entry, kept] : ahead_) SDL_FreeSurface(kept.surface);
  ahead_.clear();
}

}  // namespace eng
