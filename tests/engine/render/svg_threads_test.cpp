// SDL_image's SVG loader on worker threads: the game's art rasterised by eight
// threads at once, over and over, comes out byte for byte as rasterised one by one.
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> Rasterise(const std::string& svg, int side) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, side, side);
  SDL_RWclose(rw);
  std::vector<unsigned char> bytes;
  if (!s) return bytes;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    bytes.insert(bytes.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return bytes;
}

TEST(SvgThreads, TheGamesArtRasterisesTheSameOnEightThreadsAtOnce) {
  std::vector<std::string> svgs;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(SHEEP_ASSETS_DIR) + "/art"))
    if (entry.path().extension() == ".svg") {
      std::ifstream in(entry.path(), std::ios::binary);
      svgs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  ASSERT_GT(svgs.size(), 20u);
  constexpr int kSide = 96;
  std::vector<std::vector<unsigned char>> alone;
  for (const std::string& svg : svgs) alone.push_back(Rasterise(svg, kSide));

  // As the texture cache does: the surfaces' shared pixel format stays held meanwhile.
  SDL_PixelFormat* held = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  constexpr int kThreads = 8, kRounds = 3;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (std::size_t i = 0; i < svgs.size(); ++i) {
          std::size_t k = (i + static_cast<std::size_t>(t) * 7) % svgs.size();
          if (Rasterise(svgs[k], kSide) != alone[k]) ++mismatches;
        }
    });
  for (std::thread& t : threads) t.join();
  SDL_FreeFormat(held);
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
