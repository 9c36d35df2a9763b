#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/path/path_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// An octopus that cannot be hurt: faces where its path agent heads and bites the
// submarine once per contact.
class Octopus : public eng::Component {
 private:
  eng::Ref<eng::SpriteRenderer> sprite15;  // the first in its object and children, taken at Awake

 public:
  eng::Ref<eng::PathAgent> aiPath;

  // Damage does nothing to an octopus.
  void OnDamageTaken(int damage) {}

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
