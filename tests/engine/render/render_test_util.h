/*
 * Helpers for the render tests: SVG art with known colours, a way to write it to disk, a pixel
 * comparison with a tolerance, and a search for lit pixels.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/render/pixel_buffer.h"
#include "engine/render/render_types.h"

namespace eng {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of Rgba8.
// The casts make the channels print as numbers and not as characters.
inline void PrintTo(const Rgba8& c, std::ostream* os) {
  *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace eng

namespace render_test {

// Four coloured quadrants, 40 × 40: red top left, blue top right, green bottom left,
// yellow bottom right. Every mirror and quarter turn moves them somewhere else.
inline constexpr const char* kQuadrantsSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
<rect x="20" y="0" width="20" height="20" fill="#0000ff"/>
<rect x="0" y="20" width="20" height="20" fill="#00ff00"/>
<rect x="20" y="20" width="20" height="20" fill="#ffff00"/>
</svg>)";

inline constexpr const char* kWhiteSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
<rect x="0" y="0" width="20" height="20" fill="#ffffff"/>
</svg>)";

inline constexpr eng::Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// The stream is a temporary that closes at the end of its statement, so the file is flushed before
// its path is returned.
inline std::string WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

// Compares each channel by itself, alpha included, and the limit is inclusive: with 6, a value of
// 249 passes for 255 and 248 does not.
inline ::testing::AssertionResult Near(const eng::Rgba8& got, const eng::Rgba8& want, int tolerance = 6) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(got) << ", want "
                                         << ::testing::PrintToString(want) << " within " << tolerance;
  }
  return ::testing::AssertionSuccess();
}

// Pixels brighter than the black background, and the box around them.
struct Ink {
  int count = 0;
  // Starts inside out so that the first pixel found sets all four sides. With a count of 0 the box
  // means nothing.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

inline Ink FindInk(const eng::PixelBuffer& pixels, int threshold = 96) {
  Ink ink;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      eng::Rgba8 c = pixels.At(x, y);
      // Adds the three colours and ignores alpha. At 96, a grey of 32 counts (3 × 32 = 96) and a
      // grey of 31 does not.
      if (c.r + c.g + c.b < threshold) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

}  // namespace render_test
