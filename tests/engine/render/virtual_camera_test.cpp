/*
 * Runs small scenes to check how a VirtualCamera moves the main camera: damped following,
 * snapping, a lost target and the choice by priority. Rig loads a world through the shared fixture
 * and returns the virtual camera; the tests then run frames and compare its transform with
 * Camera::main(). Positions on the main camera are read after a frame has run.
 */
#include "engine/render/virtual_camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

class FollowCamera : public WorldRender {
 protected:
  // The scene camera at (0, 0, -10) and a virtual camera "VCam" following "Sub" at (10, 4).
  VirtualCamera* Rig(const scene_json::Json& vcamFields = R"({"damping": [1, 1]})"_json) {
    scene_json::Json objects = R"([{"id": "sub", "name": "Sub", "position": [10, 4]},
      {"name": "VCam", "components": [{"type": "VirtualCamera", "follow": "sub", "orthographicSize": 8}]}])"_json;
    // The tests count on "follow" and "orthographicSize" from above staying in place when these
    // fields are added.
    objects[1] = scene_json::WithComponent(objects[1], "VirtualCamera", vcamFields);
    LoadWorld(objects);
    return Find<VirtualCamera>("VCam");
  }
  Vec3 CameraAt() { return Camera::main()->transform()->position(); }
};

TEST_F(FollowCamera, ItClosesNinetyNinePercentOfTheWayInTheDampingTime) {
  VirtualCamera* v = Rig(R"({"damping": [1, 0.5]})"_json);
  // Half a second. With damping 1, x keeps 0.01^0.5 = 0.1 of the distance and reaches 9; with
  // damping 0.5, y keeps 0.01 and reaches 3.96.
  engine().RunFrames(30, 1.0 / 60.0);
  EXPECT_NEAR(v->transform()->position().x, 10 * 0.9, 0.01) << "half the damping time: 90%";
  EXPECT_NEAR(v->transform()->position().y, 4 * 0.99, 0.01) << "y's own damping";
  engine().RunFrames(30, 1.0 / 60.0);
  EXPECT_NEAR(v->transform()->position().x, 10 * 0.99, 0.01);
  // The main camera sits on the virtual one, at its own z, and takes its size.
  EXPECT_NEAR(CameraAt().x, v->transform()->position().x, 1e-5);
  EXPECT_NEAR(CameraAt().y, v->transform()->position().y, 1e-5);
  EXPECT_FLOAT_EQ(CameraAt().z, -10);
  EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 8);
}

TEST_F(FollowCamera, DampingDoesNotDependOnTheFrameRate) {
  float x[2];
  const int rates[2] = {24, 144};
  for (int i = 0; i < 2; ++i) {
    Rig();
    // 12 frames of 1/24 s and 72 of 1/144 s both make half a second.
    engine().RunFrames(rates[i] / 2, 1.0 / rates[i]);
    x[i] = Find<VirtualCamera>("VCam")->transform()->position().x;
  }
  EXPECT_NEAR(x[0], x[1], 1e-3);
}

TEST_F(FollowCamera, ZeroDampingSnapsAndTheOffsetShiftsTheView) {
  VirtualCamera* v = Rig(R"({"damping": [0, 0], "offset": [0, -2]})"_json);
  Frames(1);
  EXPECT_NEAR(CameraAt().x, 10, 1e-5);
  EXPECT_NEAR(CameraAt().y, 2, 1e-5);

  scene().Find("Sub")->transform()->SetPosition({-50, 0, 0});
  v->damping = {5, 5};
  // No frame runs before the check, so the snap itself must move the camera, whatever the damping
  // of 5.
  v->SnapToTarget();
  EXPECT_NEAR(v->transform()->position().x, -50, 1e-5);
}

TEST_F(FollowCamera, ADestroyedOrClearedTargetLeavesTheCameraWhereItIs) {
  VirtualCamera* v = Rig();
  engine().RunFrames(20, 1.0 / 60.0);
  Destroy(scene().Find("Sub"));
  Frames(1);
  // Taken after the frame that handles the loss, so the next 60 frames must add no drift.
  Vec3 at = CameraAt();
  engine().RunFrames(60, 1.0 / 60.0);
  EXPECT_EQ(CameraAt(), at);
  EXPECT_FALSE(v->follow);

  // Moved by hand, a camera that follows nothing goes where it is put.
  v->transform()->SetPosition({3, 3, 0});
  Frames(1);
  EXPECT_NEAR(CameraAt().x, 3, 1e-5);
}

TEST_F(FollowCamera, TheLiveCameraOfHighestPriorityDrivesTheView) {
  LoadWorld(R"([{"name": "Wide", "position": [-5, 0], "components": [{"type": "VirtualCamera", "priority": 20, "orthographicSize": 12}]},
    {"name": "Close", "position": [5, 0], "components": [{"type": "VirtualCamera", "priority": 10, "orthographicSize": 4}]}])"_json);
  Frames(1);
  EXPECT_NEAR(CameraAt().x, -5, 1e-5);
  EXPECT_TRUE(Find<VirtualCamera>("Wide")->IsLive());
  // With priority 20 switched off, the view passes to the camera of priority 10.
  scene().Find("Wide")->SetActive(false);
  Frames(1);
  EXPECT_NEAR(CameraAt().x, 5, 1e-5);
  EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 4);
  EXPECT_EQ(VirtualCamera::Live(), Find<VirtualCamera>("Close"));
}

}  // namespace
