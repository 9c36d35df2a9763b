#pragma once
#include "engine/core/game_object.h"

namespace game {

// The rounds of an ammunition box in the sea: the CountBullet of its component named
// after its tag ("Bullet", "Torpedo" or "ETorpedo"), or null for anything else.
int* CountBulletOf(eng::GameObject& box);

}  // namespace game
