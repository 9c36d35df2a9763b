#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

namespace game {

// The label of its own object shows how many dives are left.
class TrackingAttempt : public eng::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Text> T_Attempt;
};

}  // namespace game
