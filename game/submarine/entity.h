#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// Base of everything that can be hurt and can die: the submarine and the creatures.
class Entity : public eng::Component {
 public:
  virtual void GetDamage(int Damage) {}
  // POS is the hit point, SHOOT the point the blood effect turns to face.
  virtual void ShowBlood(eng::Vec3 pos, eng::Vec3 shoot) {}
  // Removes the entity's own object at the end of this frame.
  virtual void Die();
  // Removes the entity's own object DELAY scaled seconds from now.
  virtual void Die(float delay);
};

}  // namespace game
