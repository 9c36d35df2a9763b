/*
 * Update compares the side the path agent wants to head for with the side last taken, and on a
 * change starts the turning animation. The body itself flips later, when the clip calls
 * AfterTurning. SeeTarget and Eat only set animator flags.
 */
#include "game/creatures/appearence.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Appearence::Update() {
  if (!aiPath) return;
  const bool left = creatures::HeadsLeft(aiPath->desiredVelocity());
  // True when the side is unchanged: with leftToright false and left true, both sides of the
  // comparison are true.
  if (left == !leftToright) return;
  // Changed at once, so the animation is started once per turn; until the clip ends, headsRight is
  // ahead of what is drawn.
  leftToright = !left;
  if (anim) anim->SetBool("turning", true);
}

void Appearence::AfterTurning() {
  // Heading right mirrors y, not x. The scale is set outright, so any other scale on this object
  // is lost.
  transform()->SetLocalScale(leftToright ? eng::Vec2{1, -1} : eng::Vec2{1, 1});
  if (anim) anim->SetBool("turning", false);
}

void Appearence::SeeTarget() {
  if (anim) anim->SetBool("calmSwiming", true);
}

void Appearence::Eat(bool _eat) {
  if (anim) anim->SetBool("eat", _eat);
}

SHEEP_COMPONENT(Appearence, [](eng::TypeBuilder<Appearence>& t) {
  t.Field("anim", &Appearence::anim);
  t.Field("sprite", &Appearence::sprite);
  t.Field("aiPath", &Appearence::aiPath);
  t.Method("AfterTurning", &Appearence::AfterTurning);
  t.Method("SeeTarget", &Appearence::SeeTarget);
  t.Method("Eat", &Appearence::Eat);
});

}  // namespace game
