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
  hit_ = true;
  eng::Destroy(gameObject(), kGoesAfter);
  if (mySpawner) mySpawner->Play();
  const ActionObject* step = missionOBJ.Get();
  if (!step || step->WhatToDo != TypeOfAction::Kill) return;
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
