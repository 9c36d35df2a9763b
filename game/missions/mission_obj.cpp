/*
 * Turns an arrival at a story target into a completed step. Mytrigger either starts the delayed
 * completion or, for StopMoving, freezes the submarine and lets Update draw it onto the point.
 * Both ways end in OnCompleted, which sets the done flag before announcing it, because the manager
 * updates the chapter on that event.
 */
#include "game/missions/mission_obj.h"

#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/tags.h"
#include "game/missions/story_step.h"
#include "game/submarine/player_control.h"

namespace game {

void MissionOBJ::ActivateOBJ() {
  for (const auto& o : ActivateObjects)
    if (o) o->SetActive(true);
}

void MissionOBJ::DeActivateOBJ() {
  for (const auto& o : ActivateObjects)
    if (o) o->SetActive(false);
}

void MissionOBJ::OnTriggerEnter2D(eng::Collider2D* other) {
  const ActionObject* step = missionOBJ.Get();
  if (!step || !other) return;
  // During a pull, this object's own area ignores the submarine entering again.
  if (step->WhatToDo == TypeOfAction::GetThere && other->CompareTag(Tags::Player) && !GoOnPoint) Mytrigger(other);
  if (step->WhatToDo == TypeOfAction::Deliver && other->CompareTag(Tags::Buoy)) Mytrigger(other);
}

void MissionOBJ::Mytrigger(eng::Collider2D* other) {
  const ActionObject* step = missionOBJ.Get();
  if (!step || !other) return;
  if (step->WhatToDo == TypeOfAction::GetThere && other->CompareTag(Tags::Player)) {
    auto* sub = other->gameObject()->GetComponentInParent<PlayerControl>();
    if (sub) sub->missionTarget = nullptr;
    if (!step->StopMoving) {
      StartCompletion();
      return;
    }
    if (!sub) return;
    GoOnPoint = true;
    player = sub->transform();
    tr_missionOBJ = transform();
    if (auto* body = sub->GetComponent<eng::Rigidbody2D>()) {
      // A body out of the world keeps its last velocity, which the speed gauge and the
      // camera's zoom would go on reading while the submarine is held.
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
      body->SetSimulated(false);
    }
    sub->CanRotate = false;
    DeActivateOBJ();
  } else if (step->WhatToDo == TypeOfAction::Deliver && other->CompareTag(Tags::Buoy)) {
    StartCompletion();
  }
}

void MissionOBJ::Update() {
  if (!GoOnPoint) return;
  // If either transform is gone, the pull is dropped without completing the step.
  if (!player || !tr_missionOBJ) {
    GoOnPoint = false;
    return;
  }
  const float dt = static_cast<float>(eng::Time::deltaTime());
  player->SetPosition(eng::Mathf::MoveTowards(player->position(), tr_missionOBJ->position(), kPullSpeed * dt));
  player->SetLocalAngle(eng::Mathf::MoveTowardsAngle(player->localAngle(), tr_missionOBJ->localAngle(), kPullTurn * dt));
  // Distance alone decides. MoveTowards stops exactly on the target, so the tiny limit is
  // reachable, but the turn may be cut short: 10 units take 2 seconds, enough for 100 degrees at
  // most.
  if (eng::Vec3::Distance(player->position(), tr_missionOBJ->position()) < kOnPoint) {
    StartCompletion();
    GoOnPoint = false;
  }
}

void MissionOBJ::StartCompletion() { StartCoroutine("OnCompleted", OnCompleted(timedelay)); }

eng::Routine MissionOBJ::OnCompleted(float delay) {
  // The flag goes to whichever step is current after this wait, not to the one stored in
  // missionOBJ.
  co_await eng::Wait(delay);
  MarkCurrentStepDone();
  AnnounceStepDone();
  gameObject()->SetActive(false);
}

SHEEP_COMPONENT(MissionOBJ, [](eng::TypeBuilder<MissionOBJ>& t) {
  t.Field("ActivateObjects", &MissionOBJ::ActivateObjects);
  t.Field("missionOBJ", &MissionOBJ::missionOBJ);
  t.Field("timedelay", &MissionOBJ::timedelay);
  t.Method("ActivateOBJ", &MissionOBJ::ActivateOBJ);
  t.Method("DeActivateOBJ", &MissionOBJ::DeActivateOBJ);
});

}  // namespace game
