#pragma once
#include "engine/core/component.h"

namespace eng {

class PathAgent;

// Keeps the PathAgent on its object heading for a target: every frame the agent's
// destination becomes the target's position. With no target, or one destroyed or
// inactive, the agent is idle. Set or clear target at any time.
class DestinationSetter : public Component {
 public:
  Ref<Transform> target;

  void Update() override;

 private:
  Ref<PathAgent> agent_;
};

}  // namespace eng
