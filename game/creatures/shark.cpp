/*
 * Ties this fish to the shared creature rules: Update passes sprite and agent to Face, collisions
 * go to BitePlayer, and GetDamage hands its life count and parts to DamageFish.
 */
#include "game/creatures/shark.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Shark::Awake() { sprite13 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void Shark::Start() {
  if (boomObj13) boomObj13->Pause();
  // Taken before any hit is handled; DamageFish skips a collider that is null, and the fish would
  // then die with it still on.
  BC_Shark = GetComponent<eng::PolygonCollider2D>();
  Shark_die = GetComponent<eng::AudioSource>();
}

void Shark::Update() { creatures::Face(sprite13.Get(), aiPath.Get()); }

void Shark::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

void Shark::GetDamage(int Damage) {
  creatures::DamageFish(*this, Lives13, Damage,
                        {BC_Shark.Get(), Picture13.Get(), boomObj13.Get(), &Coins13, Shark_die.Get()});
}

SHEEP_COMPONENT(Shark, [](eng::TypeBuilder<Shark>& t) {
  t.Base<Entity>();
  t.Field("boomObj13", &Shark::boomObj13);
  t.Field("Picture13", &Shark::Picture13);
  t.Field("Coins13", &Shark::Coins13);
  t.Field("Lives13", &Shark::Lives13);
  t.Field("aiPath", &Shark::aiPath);
});

}  // namespace game
