#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace eng {

// Rasterised SVGs kept on disk between runs, one file per SVG content and raster
// size, so that a start needs no rasteriser for art it has drawn before. An entry is
// found by a hash of the SVG's bytes and the size asked; its header repeats both
// with the rasteriser's version and a checksum of the pixels, and an entry that is
// short, damaged or made for other bytes is never used: the caller rasterises anew
// and stores over it. Entries are written to a temporary file and renamed, so a
// reader never sees half of one.
//
// Load and Store touch no shared state: worker threads may call them at once.
class RasterDiskCache {
 public:
  // The game's folder in the user's cache: $XDG_CACHE_HOME/SheepStudio/Sheep/sprites,
  // or ~/.cache/SheepStudio/Sheep/sprites. Empty when neither variable is set.
  static std::filesystem::path UserFolder();

  // The pixel format of the surfaces Load gives: the atlas's, so that they go up as
  // they are read.
  static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

  explicit RasterDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The raster of SVGTEXT asked at REQUEST pixels on its long side, as a surface in
  // kFormat the caller frees; null when there is no sound entry.
  SDL_Surface* Load(std::string_view svgText, int request) const;
  // Keeps SURFACE as the raster of SVGTEXT asked at REQUEST. False when the entry
  // cannot be written (the game goes on without it).
  bool Store(std::string_view svgText, int request, SDL_Surface* surface) const;

  // Where the entry of SVGTEXT at REQUEST lives (it may not exist).
  std::filesystem::path EntryPath(std::string_view svgText, int request) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// A 64-bit hash of BYTES under SEED, eight bytes at a time; not for security.
std::uint64_t HashBytes(const void* bytes, std::size_t size, std::uint64_t seed);

}  // namespace eng
