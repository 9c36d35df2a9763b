/*
 * Ties this fish to the shared creature rules: parts are gathered at Awake and Start, facing is
 * refreshed each frame, and bites and damage are handed on.
 */
#include "game/creatures/orca.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Orca::Awake() { sprite14 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void Orca::Start() {
  // Held paused here until DamageFish plays it at death.
  if (boomObj14) boomObj14->Pause();
  BC_Orca = GetComponent<eng::PolygonCollider2D>();
  Orca_die = GetComponent<eng::AudioSource>();
}

void Orca::Update() { creatures::Face(sprite14.Get(), aiPath.Get()); }

void Orca::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

void Orca::GetDamage(int Damage) {
  // Lives14 is changed in place: from 3, a hit of 2 leaves 1 and the fish lives; another 2 gives
  // -1 and it dies.
  creatures::DamageFish(*this, Lives14, Damage,
                        {BC_Orca.Get(), Picture14.Get(), boomObj14.Get(), &Coins14, Orca_die.Get()});
}

SHEEP_COMPONENT(Orca, [](eng::TypeBuilder<Orca>& t) {
  t.Base<Entity>();
  t.Field("boomObj14", &Orca::boomObj14);
  t.Field("Picture14", &Orca::Picture14);
  t.Field("Coins14", &Orca::Coins14);
  t.Field("Lives14", &Orca::Lives14);
  t.Field("aiPath", &Orca::aiPath);
});

}  // namespace game
