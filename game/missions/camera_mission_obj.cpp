/*
 * Runs a camera look as a small state machine. ActivateOBJ freezes the submarine, detaches the
 * camera and fixes both end points; Update then flies out, a coroutine holds the pause, and Update
 * flies back. Finish marks the step done, restores the submarine and announces the result. The
 * flags GoOnPoint and GoOnHome select the leg, and both are false during the pause.
 */
#include "game/missions/camera_mission_obj.h"

#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/virtual_camera.h"
#include "game/missions/story_step.h"
#include "game/submarine/player_control.h"

namespace game {

namespace {

eng::Rigidbody2D* BodyOf(PlayerControl* sub) { return sub ? sub->GetComponent<eng::Rigidbody2D>() : nullptr; }

}  // namespace

void CameraMissionOBJ::ActivateOBJ(PlayerControl* sub) {
  ActionObject* step = missionOBJ.Get();
  eng::VirtualCamera* camera = step ? step->VCamera.Get() : nullptr;
  // Without a step or its camera nothing starts: the submarine is not frozen and the step stays
  // undone.
  if (!camera) return;
  player = sub;
  if (eng::Rigidbody2D* body = BodyOf(sub)) {
    // Held still, not just out of the world: a body out of it keeps its last velocity for
    // the speed gauge and the camera's zoom to read.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->SetSimulated(false);
  }
  if (sub) sub->CanRotate = false;
  camera->follow = nullptr;
  _camera = camera->transform();
  const eng::Vec3 target = step->Looktarget ? step->Looktarget->position() : _camera->position();
  const eng::Vec3 home = sub ? sub->transform()->position() : _camera->position();
  // Both end points get the same depth, so an object's own z cannot pull the camera out of its
  // plane. Home is where the submarine is now, and being frozen it should still be there on
  // return.
  _lookTarget = {target.x, target.y, kCameraZ};
  _lookHome = {home.x, home.y, kCameraZ};
  GoOnPoint = true;
}

void CameraMissionOBJ::Update() {
  if (!GoOnPoint && !GoOnHome) return;
  ActionObject* step = missionOBJ.Get();
  if (!_camera || !step) {
    GoOnPoint = GoOnHome = false;
    return;
  }
  const float dt = eng::Time::deltaTime();
  if (GoOnPoint) {
    // MoveTowards does not overshoot: at speed 5 and a frame of 0.02 s the camera moves at most
    // 0.1 units, and the last move lands on the target.
    _camera->SetPosition(eng::Mathf::MoveTowards(_camera->position(), _lookTarget, step->speedOnTarget * dt));
    if (eng::Vec3::Distance(_camera->position(), _lookTarget) < kArrived) {
      // Started before the flag drops, so isLooking stays true through the pause.
      StartCoroutine("OnCompleted", OnCompleted(step->delayPause));
      GoOnPoint = false;
    }
  }
  if (GoOnHome) {
    _camera->SetPosition(eng::Mathf::MoveTowards(_camera->position(), _lookHome, step->speedOnHome * dt));
    if (eng::Vec3::Distance(_camera->position(), _lookHome) < kArrived) Finish(*step);
  }
}

eng::Routine CameraMissionOBJ::OnCompleted(float delay) {
  co_await eng::Wait(delay);
  GoOnHome = true;
}

void CameraMissionOBJ::Finish(ActionObject& step) {
  GoOnHome = false;
  step.Deactivate = true;
  PlayerControl* sub = player.Get();
  if (eng::VirtualCamera* camera = step.VCamera.Get(); camera && sub) camera->follow = sub->transform();
  if (eng::Rigidbody2D* body = BodyOf(sub)) {
    body->SetSimulated(true);
    body->SetVelocity({0, 0});
  }
  if (sub) sub->CanRotate = true;
  // Announced last, when the step is already marked done and the controls are back.
  AnnounceStepDone();
}

SHEEP_COMPONENT(CameraMissionOBJ, [](eng::TypeBuilder<CameraMissionOBJ>& t) {
  t.Field("missionOBJ", &CameraMissionOBJ::missionOBJ);
});

}  // namespace game
