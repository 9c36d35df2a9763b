#pragma once
#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

// A rectangle in pixels: top-left corner, width and height (y grows downwards).
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectF&) const = default;
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct SizeI {
  int width = 0, height = 0;
  constexpr bool operator==(const SizeI&) const = default;
};

// One corner of a triangle for RenderDevice::DrawGeometry. UV is in 0..1 of the
// texture and is ignored when no texture is given.
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

inline std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

inline SDL_Color ToSdlColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace eng
