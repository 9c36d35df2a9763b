#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/render/render_types.h"

namespace eng {

// A frame read back from the renderer: rows top to bottom, four bytes R, G, B, A per pixel.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // Debug-only: read for every pixel compared.
  Rgba8 At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "pixel outside the buffer");
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace eng
