#pragma once
#include "engine/core/component.h"

namespace eng {
class Text;
}

namespace game {

// The death screen: the farewell of the cause of the last death, and that cause's
// achievement stored as earned.
class DieSceneManager : public eng::Component {
 public:
  eng::Ref<eng::Text> TextDie;

  // The farewell text of CAUSE, or null outside the ten causes.
  static const char* FarewellOf(int cause);

  void Start() override;
};

}  // namespace game
