/*
 * Flies the torpedo and deals its damage through a circle trigger that stays off until a solid hit
 * or the timer switches it on. A hit takes two steps: OnCollisionEnter2D only enables the circle,
 * and the circle's own overlap then reaches OnTriggerEnter2D, which deals the damage and calls
 * Blast. At the end of the run EndResourse shows the blast itself.
 */
#include "game/weapons/game_torpedo.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/core/tags.h"
#include "game/creatures/bass.h"
#include "game/creatures/creature_rules.h"
#include "game/creatures/flesh.h"
#include "game/creatures/orca.h"
#include "game/creatures/scary_fish.h"
#include "game/creatures/shark.h"
#include "game/creatures/tuna.h"
#include "game/missions/fence_grating.h"

namespace game {

// Asked for the solid contact and again for the circle's overlap, so an ignored object neither
// arms the blast nor is touched by it.
bool GameTorpedo::Ignores(std::string_view tag) {
  return tag == Tags::Player || tag == Tags::Ground || tag == Tags::Missile || tag == Tags::Untagged;
}

void GameTorpedo::Awake() {
  for (eng::CircleCollider2D* c : gameObject()->GetComponents<eng::CircleCollider2D>())
    if (c->isTrigger) {
      trigger = c;
      break;
    }
  if (trigger) trigger->SetEnabled(false);
}

void GameTorpedo::Start() {
  Invoke("EndResourse", 1);
  if (boomObj1) boomObj1->Stop();
}

void GameTorpedo::FixedUpdate() {
  if (stop) return;
  eng::Transform* t = transform();
  t->Translate(eng::Vec3(t->right() * (speed * eng::Time::deltaTime())));
}

void GameTorpedo::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  if (other && !Ignores(other->tag) && trigger) trigger->SetEnabled(true);
}

void GameTorpedo::OnTriggerEnter2D(eng::Collider2D* other) {
  // Only the blast circle reaches out: the nose passing a coin or a zone sets nothing off.
  if (!other || Ignores(other->tag()) || !trigger || eng::Physics2D::ReportingCollider() != trigger.Get()) return;
  if (other->CompareTag(Tags::Enemy)) DamageEnemy(*other->gameObject());
  if (other->CompareTag(Tags::Fence))
    if (FenceGrating* grating = other->gameObject()->GetComponent<FenceGrating>()) grating->GetDamage();
  // After EndResourse the effect is already playing and the removal scheduled, so a late overlap
  // deals damage without a second Blast.
  if (!_endresourse) Blast();
}

void GameTorpedo::Blast() {
  stop = true;
  if (Picture) Picture->SetActive(false);
  if (boomObj1) boomObj1->Play();
  // The object outlives the hit by 0.8 s, which leaves the effect time to play and the circle time
  // to touch others.
  eng::Destroy(gameObject(), 0.8);
}

void GameTorpedo::EndResourse() {
  _endresourse = true;
  stop = true;
  if (trigger) trigger->SetEnabled(true);
  if (Picture) Picture->SetActive(false);
  if (boomObj1) boomObj1->Play();
  eng::Destroy(gameObject(), 1);
}

void GameTorpedo::DamageEnemy(eng::GameObject& enemy) {
  if (Flesh* c = enemy.GetComponent<Flesh>()) c->GetDamage(Damage);
  if (Bass* c = enemy.GetComponent<Bass>()) c->GetDamage(Damage);
  if (Shark* c = enemy.GetComponent<Shark>()) c->GetDamage(Damage);
  if (Orca* c = enemy.GetComponent<Orca>()) c->GetDamage(Damage);
  if (ScaryFish* c = enemy.GetComponent<ScaryFish>()) c->GetDamage(Damage);
  if (Tuna* c = enemy.GetComponent<Tuna>()) c->GetDamage(Damage);
}

SHEEP_COMPONENT(GameTorpedo, [](eng::TypeBuilder<GameTorpedo>& t) {
  t.Field("boomObj1", &GameTorpedo::boomObj1);
  t.Field("Damage", &GameTorpedo::Damage);
  t.Field("speed", &GameTorpedo::speed);
  t.Field("Picture", &GameTorpedo::Picture);
  // Start schedules the method by this name, so the two strings must change together.
  t.Method("EndResourse", &GameTorpedo::EndResourse);
});

}  // namespace game
