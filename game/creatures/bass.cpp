/*
 * Ties one fish to the shared creature rules. Awake and Start gather the parts from its own
 * object, Update turns the sprite by the path agent's wish, and contacts and damage go straight to
 * BitePlayer and DamageFish.
 */
#include "game/creatures/bass.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Bass::Awake() { sprite = GetComponentInChildren<eng::SpriteRenderer>(true); }

void Bass::Start() {
  if (boomObj) boomObj->Pause();
  BC_Bass = GetComponent<eng::BoxCollider2D>();
  Bass_die = GetComponent<eng::AudioSource>();
}

void Bass::Update() { creatures::Face(sprite.Get(), aiPath.Get()); }

void Bass::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

void Bass::GetDamage(int Damage) {
  // Lives is passed by reference, so hits add up: from 2, two hits of 1 leave 1 and then 0, and
  // the second one kills.
  creatures::DamageFish(*this, Lives, Damage, {BC_Bass.Get(), Picture.Get(), boomObj.Get(), &Coins, Bass_die.Get()});
}

SHEEP_COMPONENT(Bass, [](eng::TypeBuilder<Bass>& t) {
  t.Base<Entity>();
  t.Field("boomObj", &Bass::boomObj);
  t.Field("Picture", &Bass::Picture);
  t.Field("Coins", &Bass::Coins);
  t.Field("Lives", &Bass::Lives);
  t.Field("aiPath", &Bass::aiPath);
});

}  // namespace game
