/*
 * Ties this fish to the shared creature rules. Its sprite, collider and sound come from its own
 * object or children, while the effect, picture, reward and path agent are registered fields.
 */
#include "game/creatures/scary_fish.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void ScaryFish::Awake() { sprite16 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void ScaryFish::Start() {
  // Start leaves the effect paused, and the death in DamageFish is what plays it.
  if (boomObj16) boomObj16->Pause();
  BC_Tuna = GetComponent<eng::PolygonCollider2D>();
  ScaryFish_die = GetComponent<eng::AudioSource>();
}

void ScaryFish::Update() { creatures::Face(sprite16.Get(), aiPath.Get()); }

void ScaryFish::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

void ScaryFish::GetDamage(int Damage) {
  // The fields go in the order FishParts declares them. Starting from 2 lives, a single hit of 2
  // gives 0, which already counts as dead.
  creatures::DamageFish(*this, Lives16, Damage,
                        {BC_Tuna.Get(), Picture16.Get(), boomObj16.Get(), &Coins16, ScaryFish_die.Get()});
}

SHEEP_COMPONENT(ScaryFish, [](eng::TypeBuilder<ScaryFish>& t) {
  t.Base<Entity>();
  t.Field("boomObj16", &ScaryFish::boomObj16);
  t.Field("Picture16", &ScaryFish::Picture16);
  t.Field("Coins16", &ScaryFish::Coins16);
  t.Field("Lives16", &ScaryFish::Lives16);
  t.Field("aiPath", &ScaryFish::aiPath);
});

}  // namespace game
