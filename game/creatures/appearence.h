#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/path/path_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// Drives a creature's animation: the turning animation whenever its path agent changes
// between heading left and right, calm swimming once it has seen a target, and eating.
// Put it on the object of the Animator, whose turning clip ends by calling AfterTurning;
// it sets the local scale of that object.
class Appearence : public eng::Component {
 public:
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::SpriteRenderer> sprite;
  eng::Ref<eng::PathAgent> aiPath;

  // The end of the turning animation: the body is flipped to the side it now heads for.
  void AfterTurning();
  // A target was seen: "calmSwiming" from now on.
  void SeeTarget();
  void Eat(bool _eat);

  // Whether the creature currently heads right.
  bool headsRight() const { return leftToright; }

  void Update() override;

 private:
  bool leftToright = false;
};

}  // namespace game
