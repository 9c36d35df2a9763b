#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_types.h"

namespace eng {

// An orthographic view of the world centred on the object's x and y; its z, rotation
// and scale are not used. The main camera (Camera::main) is the one the world is
// drawn through.
//
// Coordinates: screen points are output pixels with the origin at the bottom left and
// y up (as pointer positions are given to game code), z the distance in front of the
// camera along the world's z; viewport points run from (0, 0) at the bottom left to
// (1, 1) at the top right. Without an explicit size the screen is
// RenderSystem::ScreenSize(): the device's output, or eng::Screen's size.
class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};

  // The enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera; null when there is none.
  static Camera* main();
  static SizeI ScreenSize();

  CameraView View() const { return View(ScreenSize()); }
  CameraView View(SizeI screen) const;
  // Width over height of the screen.
  float aspect() const;
  int pixelWidth() const { return ScreenSize().width; }
  int pixelHeight() const { return ScreenSize().height; }

  Vec3 WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, ScreenSize()); }
  Vec3 WorldToScreenPoint(Vec3 world, SizeI screen) const;
  Vec3 ScreenToWorldPoint(Vec3 point) const { return ScreenToWorldPoint(point, ScreenSize()); }
  Vec3 ScreenToWorldPoint(Vec3 point, SizeI screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const { return WorldToViewportPoint(world, ScreenSize()); }
  Vec3 WorldToViewportPoint(Vec3 world, SizeI screen) const;
  Vec3 ViewportToWorldPoint(Vec3 point) const { return ViewportToWorldPoint(point, ScreenSize()); }
  Vec3 ViewportToWorldPoint(Vec3 point, SizeI screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
