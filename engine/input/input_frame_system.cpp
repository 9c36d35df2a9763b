#include "engine/core/engine.h"
#include "engine/input/input_actions.h"

namespace eng {
namespace {
// Device changes become action notifications in the frame's input step.
class InputFrameSystem : public EngineSystem {
 public:
  void Input() override { InputSystem::Update(); }
};
const bool registered = EngineSystems::Register("input", 0, [] { return std::make_unique<InputFrameSystem>(); });
}  // namespace
}  // namespace eng
