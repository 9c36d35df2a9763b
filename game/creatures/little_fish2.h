#pragma once
#include "engine/core/component.h"
#include "game/creatures/appearence.h"

namespace game {

// A biter that cannot be hurt: bites the submarine once per contact and plays its
// eating animation until that contact ends.
class littleFish2 : public eng::Component {
 public:
  eng::Ref<Appearence> appearence;  // optional

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnCollisionExit2D(const eng::Collision2D& collision) override;
};

}  // namespace game
