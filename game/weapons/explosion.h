#pragma once
#include "engine/core/component.h"

namespace game {

// The blast zone of a fuel barrel: a trigger area shown when the barrel blows up.
// The submarine inside it, or entering it before it goes, takes 20 damage as a
// death by explosion.
class Explosion : public eng::Component {
 public:
  static constexpr int kDamage = 20;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
