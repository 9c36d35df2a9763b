#pragma once
#include "engine/core/math.h"
#include "engine/hud/event_system.h"
#include "engine/render/camera.h"

namespace game {

// The point of the sea floor's plane (z = 0) under the primary pointer, seen through CAM.
// The base view is orthographic, so the plane's point shares the pointer's world x and y.
inline eng::Vec3 PointerOnGround(const eng::Camera& cam) {
  const eng::Vec2 screen = eng::EventSystem::Get().PrimaryPosition();
  const eng::Vec3 world = cam.ScreenToWorldPoint(eng::Vec3{screen.x, screen.y, 0});
  return {world.x, world.y, 0};
}

}  // namespace game
