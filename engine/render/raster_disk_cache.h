#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Rasterised SVGs kept on disk between runs, one file per SVG content and raster
// size, so that a start needs no rasteriser for art it has drawn before. An entry is
// found by a hash of the SVG's bytes and the size asked; its header repeats both
// with the rasteriser's version and a checksum of the pixels, and an entry that is
// short, damaged or made for other bytes is never used: the caller rasterises anew
// and stores over it. Entries are written to a temporary file and renamed, so a
// reader never sees half of one.
//
// A start also remembers which rasters its first frame wanted, so that the next start
// of the same scene can read them ahead (ReadAhead) while its window is being made.
//
// Load, Store and ReadAhead may be called from several threads at once.
class RasterDiskCache {
 public:
  // A raster a frame wanted: the image's path as the texture cache names it, and the
  // size asked for its long side.
  struct Wanted {
    std::string path;
    int request = 0;
    bool operator==(const Wanted&) const = default;
  };

  // The game's folder in the user's cache: $XDG_CACHE_HOME/SheepStudio/Sheep/sprites,
  // or ~/.cache/SheepStudio/Sheep/sprites. Empty when neither variable is set.
  static std::filesystem::path UserFolder();

  // The pixel format of the surfaces Load gives: the atlas's, so that they go up as
  // they are read.
  static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

  explicit RasterDiskCache(std::filesystem::path folder);
  ~RasterDiskCache();
  RasterDiskCache(const RasterDiskCache&) = delete;
  RasterDiskCache& operator=(const RasterDiskCache&) = delete;

  // The raster of SVGTEXT asked at REQUEST pixels on its long side, as a surface in
  // kFormat the caller frees; null when there is no sound entry. A raster read ahead
  // for these very bytes is handed over without reading the disk.
  SDL_Surface* Load(std::string_view svgText, int request) const;
  // Keeps SURFACE as the raster of SVGTEXT asked at REQUEST. False when the entry
  // cannot be written (the game goes on without it).
  bool Store(std::string_view svgText, int request, SDL_Surface* surface) const;

  // Keeps LIST as what the first frame of SCENE wanted (it replaces the last one).
  bool RememberFirstFrame(const std::string& scene, const std::vector<Wanted>& list) const;
  // What RememberFirstFrame kept for SCENE; empty when nothing or a damaged list was.
  std::vector<Wanted> FirstFrame(const std::string& scene) const;
  // Reads into memory the sound entries of what the first frame of SCENE wanted last
  // time, from the image files as they are now; Load then takes them from there.
  // Returns how many were read. What no Load takes stays until DropReadAhead.
  int ReadAhead(const std::string& scene) const;
  void DropReadAhead() const;

  // Where the entry of SVGTEXT at REQUEST lives (it may not exist).
  std::filesystem::path EntryPath(std::string_view svgText, int request) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Ahead {
    SDL_Surface* surface;
    std::uint64_t contentB, contentSize;
  };
  SDL_Surface* ReadEntry(std::string_view svgText, int request) const;
  std::filesystem::path ListPath(const std::string& scene) const;

  std::filesystem::path folder_;
  // SDL_image's version, read once here: IMG_Linked_Version writes a static of its own
  // on every call, which threads calling it at once would race on.
  std::uint32_t rasteriser_;
  // The format of the surfaces Load gives, held for the cache's life: each surface of it
  // made or freed on a worker then leaves the shared format alone instead of freeing it
  // on one thread while another makes it anew.
  SDL_PixelFormat* format_;
  mutable std::mutex aheadMutex_;
  // By entry path.
  mutable std::unordered_map<std::string, Ahead> ahead_;
};

// A 64-bit hash of BYTES under SEED, eight bytes at a time; not for security.
std::uint64_t HashBytes(const void* bytes, std::size_t size, std::uint64_t seed);

}  // namespace eng
