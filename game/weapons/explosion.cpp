#include "game/weapons/explosion.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "game/core/tags.h"
#include "game/submarine/player_control.h"

namespace game {

void Explosion::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->CompareTag(Tags::Player)) return;
  PlayerControl* player = other->GetComponent<PlayerControl>();
  if (!player) return;
  // Set before the damage, so that a fatal blast is counted as one.
  player->Boom = true;
  player->GetDamage(kDamage);
}

SHEEP_COMPONENT(Explosion, nullptr);

}  // namespace game
