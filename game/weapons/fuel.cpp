/*
 * Blows the barrel up from either kind of contact, solid or trigger; both ask SetsOff and then
 * call Explosion. Awake draws the fuel, and Start looks up the sprite and the box that the blast
 * switches off.
 */
#include "game/weapons/fuel.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collision_2d.h"
#include "game/core/tags.h"

namespace game {

bool Fuel::SetsOff(const eng::GameObject& other) {
  return other.CompareTag(Tags::Missile) || other.CompareTag(Tags::Torpedo) || other.CompareTag(Tags::ETorpedo);
}

void Fuel::Awake() { Filling = eng::Random::Range(0, 100); }

void Fuel::Start() {
  B = GetComponentInChildren<eng::SpriteRenderer>(true);
  BC = GetComponent<eng::BoxCollider2D>();
}

void Fuel::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (eng::GameObject* o = collision.gameObject(); o && SetsOff(*o)) Explosion();
}

void Fuel::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && SetsOff(*other->gameObject())) Explosion();
}

void Fuel::Explosion() {
  if (ZoneExplos) ZoneExplos->SetActive(true);
  if (EffectExpl) EffectExpl->SetActive(true);
  if (B) B->SetEnabled(false);
  // With the box off, this collider takes no second hit during the delay.
  if (BC) BC->SetEnabled(false);
  // The delay keeps a blast zone that is a child of the barrel alive long enough to touch the
  // submarine.
  eng::Destroy(gameObject(), 0.3);
}

SHEEP_COMPONENT(Fuel, [](eng::TypeBuilder<Fuel>& t) {
  t.Field("Filling", &Fuel::Filling);
  t.Field("ZoneExplos", &Fuel::ZoneExplos);
  t.Field("EffectExpl", &Fuel::EffectExpl);
  t.Method("Explosion", &Fuel::Explosion);
});

}  // namespace game
