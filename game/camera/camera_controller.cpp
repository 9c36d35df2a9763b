/*
 * Drives the dive's view on each update: the music follows the sound setting, the background
 * colour follows the submarine's depth, the backdrops follow the camera, and Zoom sets the view
 * size from the submarine's speed. The field-of-view box is then fitted to the camera's visible
 * area. Start records the camera position and backdrop distances that Update works from, and lays
 * out the joystick and dashboard once.
 */
#include "game/camera/camera_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/hud/joystick.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "game/core/manager_game.h"
#include "game/submarine/player_control.h"

namespace game {

using eng::Mathf::Clamp01;

eng::Color CameraController::DepthColour(float y) {
  // At y = -75, t is 0.5 and the colour is halfway to black; past 150 the clamp holds it there.
  // The absolute value darkens positive y just as much.
  float t = Clamp01(std::fabs(y) / 150.0f);
  return {C_Onsurface.r + (C_OnDeep.r - C_Onsurface.r) * t, C_Onsurface.g + (C_OnDeep.g - C_Onsurface.g) * t,
          C_Onsurface.b + (C_OnDeep.b - C_Onsurface.b) * t, 1};
}

void CameraController::FitFieldOfView() {
  eng::Camera* cam = MC.Get();
  eng::BoxCollider2D* box = FieldOfView.Get();
  if (!cam || !box) return;
  eng::Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
  eng::Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
  // The box is 8 units larger than the view in each dimension: a view of 20 by 10 gives 28 by 18.
  eng::Vec2 size{hi.x - lo.x + 8, hi.y - lo.y + 8};
  // Re-making the shape ends its contacts: only when the view really changed.
  if (std::fabs(size.x - box->size.x) < 1e-3f && std::fabs(size.y - box->size.y) < 1e-3f) return;
  box->size = size;
  box->Refresh();
}

void CameraController::FitHud() {
  eng::Rect safe = eng::Screen::safeArea();
  float w = safe.width, h = safe.height;
  if (eng::RectTransform* stick = RT_SwimControl.Get()) {
    // The joystick scales with the safe width: 1200 gives a side of 250 and a handle of about 83.
    float a = w * 500.0f / 2400.0f;
    stick->sizeDelta = {a, a};
    if (eng::RectTransform* handle = RT_J_Handle.Get()) handle->sizeDelta = {a / 3, a / 3};
  }
  // The dashboard keeps its shape (its height 0.3535714 of its width) hanging from its
  // upper anchor, so that on a wide screen it grows down into the view, not off the top.
  if (eng::RectTransform* dash = Dashboard.Get(); dash && h > 0)
    dash->anchorMin.y = dash->anchorMax.y - w * (dash->anchorMax.x - dash->anchorMin.x) * 0.3535714f / h;
}

void CameraController::Start() {
  Tr_player = Cam;
  // Must come before FitHud, which sizes the joystick through RT_SwimControl.
  if (eng::Joystick* stick = SwimControl.Get()) RT_SwimControl = stick->GetComponent<eng::RectTransform>();
  FitFieldOfView();
  FitHud();
  if (eng::Transform* cam = Cam.Get()) {
    eng::Vec3 c = cam->position();
    if (Sea) deltSea = std::fabs(Sea->position().x - c.x);
    // Only the distance is kept, not the side; Update subtracts it, which fits mountains that
    // start to the left of the camera.
    if (Mountains_L) deltLmount = std::fabs(Mountains_L->position().x - c.x);
    Pl_onStart = c.xy();
  }
  if (ManagerGame::SoundGame)
    if (eng::AudioSource* music = BackGroundMusic.Get()) music->Play();
}

// Works as two directions with a dead band between them: with SizeCamTransition and SecurityDelta
// both 1, speeds above 8 zoom out, speeds below 6 zoom in, and anything between leaves the size
// alone, so small changes of speed do not flip the view. bufff is the progress of the current
// direction.
bool CameraController::Zoom(float s, float dt) {
  float threshold = SizeCamTransition * 7;
  float size;
  // A new movement resumes from the size the view has now, so the view never jumps.
  const float now = VCamera ? VCamera->orthographicSize : SizeCamera;
  if (s > threshold + SecurityDelta) {
    if (!IncreasSizeCamera) {
      // Turns the present size into progress: 9.5 is halfway between 6 and 13, so the zoom out
      // begins at 0.5.
      bufff = Clamp01((now - kMinSize) / (kMaxSize - kMinSize));
      DecreasSizeCamera = false;
    }
    IncreasSizeCamera = true;
    // Only the blend below is clamped, so bufff can run past 1 at a steady high speed; the next
    // change of direction sets it afresh. At a rate of 0.5 the full range takes 2 seconds.
    bufff += dt * SpeedSizeUp;
    size = kMinSize + (kMaxSize - kMinSize) * Clamp01(bufff);
  } else if (s < threshold - SecurityDelta && IncreasSizeCamera != DecreasSizeCamera) {
    // Zooming in needs one of the two flags set: with both false, their default, a slow submarine
    // leaves the size as it is until a first zoom out.
    if (IncreasSizeCamera) {
      // Progress inward counts from the large end: size 13 gives 0 and size 9.5 gives 0.5.
      bufff = Clamp01((kMaxSize - now) / (kMaxSize - kMinSize));
      IncreasSizeCamera = false;
      DecreasSizeCamera = true;
    }
    bufff += dt * SpeedSizeDown;
    size = kMaxSize + (kMinSize - kMaxSize) * Clamp01(bufff);
  } else {
    return false;
  }
  SizeCamera = size;
  if (eng::VirtualCamera* v = VCamera.Get()) v->orthographicSize = size;
  return true;
}

void CameraController::Update() {
  if (eng::AudioSource* music = BackGroundMusic.Get()) {
    if (ManagerGame::SoundGame && !music->isPlaying()) music->Play();
    if (!ManagerGame::SoundGame && music->isPlaying()) music->Stop();
  }
  PlayerControl* sub = player.Get();
  // The music is handled above this return, so it follows the sound setting even without a
  // submarine.
  if (!sub) return;
  if (eng::Camera* cam = MC.Get()) cam->backgroundColor = DepthColour(sub->transform()->position().y);
  if (eng::Transform* cam = Cam.Get()) {
    float x = cam->position().x;
    auto placeX = [](eng::Transform* t, float newX) {
      eng::Vec3 p = t->position();
      t->SetPosition({newX, p.y, 0});
    };
    // The mountains move at a fifth of the camera's travel: with a start at x 5 and a distance of
    // 10, a camera at 0 puts them at -5 - 1 = -6.
    if (x < 7.5f && Mountains_L) placeX(Mountains_L.Get(), Pl_onStart.x - deltLmount + (x - Pl_onStart.x) * 0.2f);
    // These are placed from fixed numbers instead of a recorded distance: a camera at 1303 puts
    // them at 20 * 0.15 + 1299 = 1302.
    if (x > 1283 && Mountains_R) placeX(Mountains_R.Get(), (x - 1283) * 0.15f + 1299);
    // Between these bounds the sea moves one for one with the camera; outside them it stays where
    // it was last placed.
    if (x > 7 && x < 1270 && Sea) placeX(Sea.Get(), x + deltSea - 13.49f);
  }
  Zoom(sub->CurrentSpeed, eng::Time::deltaTime());
  FitFieldOfView();
}

SHEEP_COMPONENT(CameraController, [](eng::TypeBuilder<CameraController>& t) {
  t.Field("player", &CameraController::player);
  t.Field("Cam", &CameraController::Cam);
  t.Field("FieldOfView", &CameraController::FieldOfView);
  t.Field("VCamera", &CameraController::VCamera);
  t.Field("MC", &CameraController::MC);
  t.Field("SwimControl", &CameraController::SwimControl);
  t.Field("Dashboard", &CameraController::Dashboard);
  t.Field("RT_J_Handle", &CameraController::RT_J_Handle);
  t.Field("Mountains_L", &CameraController::Mountains_L);
  t.Field("Mountains_R", &CameraController::Mountains_R);
  t.Field("Sea", &CameraController::Sea);
  t.Field("BackGroundMusic", &CameraController::BackGroundMusic);
  t.Field("maxSizeCam", &CameraController::maxSizeCam);
  t.Field("minSizeCam", &CameraController::minSizeCam);
  t.Field("SpeedSizeUp", &CameraController::SpeedSizeUp);
  t.Field("SpeedSizeDown", &CameraController::SpeedSizeDown);
  t.Field("SizeCamTransition", &CameraController::SizeCamTransition);
  t.Field("SizeCamera", &CameraController::SizeCamera);
  t.Field("IncreasSizeCamera", &CameraController::IncreasSizeCamera);
  t.Field("DecreasSizeCamera", &CameraController::DecreasSizeCamera);
  t.Field("bufff", &CameraController::bufff);
});

}  // namespace game
