/*
 * Registers the reset of the base-transition state with the engine's process state.
 */
#include "game/base/base_transition.h"

#include "engine/core/process_state.h"

namespace game {
namespace {
const bool registered = eng::ProcessState::Register("base transition", [] { BaseTransition::ResetForNewProcess(); });
}  // namespace
}  // namespace game
