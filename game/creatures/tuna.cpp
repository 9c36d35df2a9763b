/*
 * A fish that turns by its path, bites on collision and takes damage, with the behaviour itself
 * left to the shared creatures functions. Awake and Start look up the components which the later
 * calls hand over.
 */
#include "game/creatures/tuna.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Tuna::Awake() { sprite12 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void Tuna::Start() {
  // The effect is held until it is needed.
  if (boomObj12) boomObj12->Pause();
  BC_Tuna = GetComponent<eng::PolygonCollider2D>();
  Tuna_die = GetComponent<eng::AudioSource>();
}

void Tuna::Update() { creatures::Face(sprite12.Get(), aiPath.Get()); }

void Tuna::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

void Tuna::GetDamage(int Damage) {
  // Coins12 goes by address, the components as plain pointers.
  creatures::DamageFish(*this, Lives12, Damage,
                        {BC_Tuna.Get(), Picture12.Get(), boomObj12.Get(), &Coins12, Tuna_die.Get()});
}

SHEEP_COMPONENT(Tuna, [](eng::TypeBuilder<Tuna>& t) {
  t.Base<Entity>();
  t.Field("boomObj12", &Tuna::boomObj12);
  t.Field("Picture12", &Tuna::Picture12);
  t.Field("Coins12", &Tuna::Coins12);
  t.Field("Lives12", &Tuna::Lives12);
  t.Field("aiPath", &Tuna::aiPath);
});

}  // namespace game
