#pragma once
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace eng {

// How a camera maps the world (units, y up) onto the output (pixels, origin at the
// top left, y down). The view is never turned: up in the world is up on screen.
struct CameraView {
  Vec2 center;               // the world point at the middle of the output
  float pixelsPerUnit = 1;   // output height / (2 × orthographic size)
  SizeI screen;

  Vec2 ToPixel(Vec2 world) const {
    return {screen.width * 0.5f + (world.x - center.x) * pixelsPerUnit,
            screen.height * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  Vec2 ToWorld(Vec2 pixel) const {
    return {center.x + (pixel.x - screen.width * 0.5f) / pixelsPerUnit,
            center.y - (pixel.y - screen.height * 0.5f) / pixelsPerUnit};
  }
  // Half the visible world in each axis.
  Vec2 HalfExtent() const {
    return {screen.width * 0.5f / pixelsPerUnit, screen.height * 0.5f / pixelsPerUnit};
  }
  // Whether a disc of RADIUSPX pixels around PIXEL touches the output.
  bool Touches(Vec2 pixel, float radiusPx) const {
    return pixel.x + radiusPx >= 0 && pixel.y + radiusPx >= 0 && pixel.x - radiusPx <= screen.width &&
           pixel.y - radiusPx <= screen.height;
  }
};

}  // namespace eng
