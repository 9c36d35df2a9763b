/*
 * Connects a small fish to the shared rules: the sprite found at Awake is turned each frame by the
 * path agent, and each new contact is offered to BitePlayer, which ignores everything but the
 * submarine.
 */
#include "game/creatures/little_fish1.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void littleFish1::Awake() { sprite11 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void littleFish1::Update() { creatures::Face(sprite11.Get(), aiPath.Get()); }

void littleFish1::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

SHEEP_COMPONENT(littleFish1, [](eng::TypeBuilder<littleFish1>& t) { t.Field("aiPath", &littleFish1::aiPath); });

}  // namespace game
