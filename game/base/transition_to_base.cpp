/*
 * Docks the submarine in two legs driven by Update: first to the gate point, then, once a delayed
 * call has opened the gates, to the dock point. Entering the trigger stops the body and records
 * the base in BaseTransition; the end of the second leg triggers the base-entry event and loads
 * the base scene. EnterHome says that a leg is under way, and GatesOpen tells which one.
 */
#include "game/base/transition_to_base.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/base/base_on_game_scene.h"
#include "game/base/base_transition.h"
#include "game/core/event_names.h"
#include "game/core/stored_keys.h"
#include "game/submarine/player_control.h"

namespace game {
namespace {

eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
  const eng::Vec3 d = to - from;
  const float length = d.Length();
  // Within one step the target itself is returned, so the arrival test in Update is met exactly;
  // 10 units away with a step of 1, the result is a tenth of the way.
  return length <= maxStep || length == 0 ? to : from + d * (maxStep / length);
}

}  // namespace

void TransitionToBase::Start() {
  const eng::Transform* parent = transform()->parent();
  const eng::Vec3 p = parent ? parent->position() : eng::Vec3{};
  const eng::Vec3 l = transform()->localPosition();
  // The parent's position and the local offset are added without the parent's rotation or scale: a
  // parent at x 100 and a local x of 2 give gate x 103 and dock x 98.
  TargetPoint = {p.x + l.x + 1, p.y + l.y - 0.5f, p.z + l.z};
  DockPoint = {TargetPoint.x - 5, TargetPoint.y, TargetPoint.z};
}

void TransitionToBase::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::Rigidbody2D* body = other->attachedRigidbody();
  // A collider that belongs to a body leads to the body's object, so the tag is checked there and
  // not on the part that touched.
  eng::GameObject* sub = body ? body->gameObject() : other->gameObject();
  if (!sub->CompareTag("Player")) return;
  if (eng::GameObject* ui = UI_PlayerMode.Get()) ui->SetActive(false);
  if (eng::GameObject* ui = UI_BaseMode.Get()) ui->SetActive(true);
  if (body) {
    // The dock moves the submarine itself; a body out of the world would keep its last
    // velocity for the camera's zoom to read.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->SetSimulated(false);
  }
  player = sub->transform();
  PC_player = sub->GetComponentInChildren<PlayerControl>();
  EnterHome = true;
  BaseTransition::transition = true;
  const eng::Transform* parent = transform()->parent();
  const BaseOnGameScene* base = parent ? parent->gameObject()->GetComponent<BaseOnGameScene>() : nullptr;
  // When the parent has no BaseOnGameScene, an empty base replaces the one remembered before.
  BaseTransition::_base = base ? base->currBase : Base{};
}

void TransitionToBase::Update() {
  if (!EnterHome) return;
  eng::Transform* sub = player.Get();
  if (!sub) {
    EnterHome = false;
    return;
  }
  const float dt = eng::Time::deltaTime();
  sub->SetPosition(MoveTowards(sub->position(), TargetPoint, kSpeed * dt));
  const float angle = sub->localAngle();
  // Stepping from 0 toward the angle difference limits the turn: at 50 degrees per second, a frame
  // of 0.02 s turns by at most 1 degree.
  sub->SetLocalAngle(angle + eng::Mathf::MoveTowards(0, eng::Mathf::DeltaAngle(angle, transform()->localAngle()), kTurn * dt));
  if (PlayerControl* pc = PC_player.Get()) pc->CanRotate = false;
  // Distance alone ends a leg; a turn not yet finished goes on in the next leg.
  if ((sub->position() - TargetPoint).Length() >= 0.001f) return;
  EnterHome = false;
  if (!GatesOpen) {
    Invoke("GoHomeAfterGatesOpen", kGatesOpenIn);
    return;
  }
  // Sent before LoadScene because BaseOnGameScene answers it by saving the inventory. If no event
  // is created, the scene loads all the same.
  if (auto e = eng::EventBus::CreateEvent(Events::OnEnterBase)) eng::EventBus::Trigger(e->SetString("BaseName", BaseTransition::_base.name));
  eng::Engine::Get().LoadScene(Scenes::Base);
}

void TransitionToBase::GoHomeAfterGatesOpen() {
  TargetPoint = DockPoint;
  EnterHome = true;
  GatesOpen = true;
}

void TransitionToBase::ExitFromBase() {
  if (eng::GameObject* ui = UI_PlayerMode.Get()) ui->SetActive(true);
  if (eng::GameObject* ui = UI_BaseMode.Get()) ui->SetActive(false);
  if (eng::Transform* sub = player.Get()) {
    if (auto* body = sub->gameObject()->GetComponent<eng::Rigidbody2D>()) {
      // Zeroed before simulation resumes, so the submarine starts again from rest.
      body->SetVelocity({0, 0});
      body->SetSimulated(true);
    }
  }
  if (PlayerControl* pc = PC_player.Get()) pc->CanRotate = true;
}

SHEEP_COMPONENT(TransitionToBase, [](eng::TypeBuilder<TransitionToBase>& t) {
  t.Field("UI_PlayerMode", &TransitionToBase::UI_PlayerMode);
  t.Field("UI_BaseMode", &TransitionToBase::UI_BaseMode);
  t.Method("ExitFromBase", &TransitionToBase::ExitFromBase);
  // Update passes this same string to Invoke, so a rename must change both.
  t.Method("GoHomeAfterGatesOpen", &TransitionToBase::GoHomeAfterGatesOpen);
});

}  // namespace game
