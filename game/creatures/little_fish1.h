#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/path/path_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A small fish that cannot be hurt: faces where its path agent heads and bites the
// submarine once per contact.
class littleFish1 : public eng::Component {
 private:
  eng::Ref<eng::SpriteRenderer> sprite11;  // the first in its object and children, taken at Awake

 public:
  eng::Ref<eng::PathAgent> aiPath;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
