#pragma once
#include "engine/core/component.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

class PlayerControl;

// A mission zone that must not be left: outside it the submarine is warned
// "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ" at once, 2 and 4 seconds later, and dies at 6 seconds unless it
// has come back. A zone never entered warns but kills nobody.
class Mission1 : public eng::Component {
 public:
  static constexpr const char* kWarning = "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ";
  static constexpr int kWarnings = 3;
  static constexpr double kBetweenWarnings = 2;  // seconds

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

 private:
  eng::Routine PlayerEscaped();

  eng::Ref<PlayerControl> pl;  // the submarine, at its last entry
};

}  // namespace game
