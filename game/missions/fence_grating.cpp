#include "game/missions/fence_grating.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collision_2d.h"
#include "game/core/tags.h"
#include "game/missions/story_step.h"

namespace game {

void FenceGrating::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && other->CompareTag(Tags::Explossion)) GetDamage();
}

void FenceGrating::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (eng::GameObject* other = collision.gameObject(); other && other->CompareTag(Tags::Explossion)) GetDamage();
}

void FenceGrating::GetDamage() {
  if (hit_) return;
  const ActionObject* step = missionOBJ.Get();
  const bool killStep = step && step->WhatToDo == TypeOfAction::Kill;
  // Broken before its step is open, it would complete whatever step is open instead and
  // leave its own undone for good: until then it stands.
  if (KillStepNotOpen(step)) return;
  hit_ = true;
  eng::Destroy(gameObject(), kGoesAfter);
  if (mySpawner) mySpawner->Play();
  if (!killStep) return;
  MarkCurrentStepDone();
  AnnounceStepDone();
  StartCoroutine("OnCompleted", OnCompleted(kGoesAfter));
}

eng::Routine FenceGrating::OnCompleted(double delay) {
  co_await eng::Wait(delay);
  gameObject()->SetActive(false);
}

SHEEP_COMPONENT(FenceGrating, [](eng::TypeBuilder<FenceGrating>& t) {
  t.Field("mySpawner", &FenceGrating::mySpawner);
  t.Field("missionOBJ", &FenceGrating::missionOBJ);
  t.Method("GetDamage", &FenceGrating::GetDamage);
});

}  // namespace game
