/*
 * Plays a timed script by turning each due step into an input device change, a call on the host or
 * a change of the clock. RunDue moves next_ through the steps and hands each one to Run, which
 * picks the action by kind. A false from Run passes straight out of RunDue, so the steps after a
 * failed one do not run in that call.
 */
#include "app/script_runner.h"

#include "engine/core/log.h"
#include "engine/data/data_error.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_control.h"
#include "engine/input/input_devices.h"

namespace app {
namespace {
// Scripts press actions by name through the keys the game binds to them.
constexpr const char* kGameActions = "data/input/_Controls.json";
}  // namespace

ScriptRunner::ScriptRunner(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

// A third step at 1.5 s with index 3 reads "run.json: step 3 (at 1.500000 s)", as to_string prints
// six decimals.
std::string ScriptRunner::Where(const ScriptStep& step) const {
  return script_.file + ": step " + std::to_string(step.index) + " (at " + std::to_string(step.time) + " s)";
}

bool ScriptRunner::RunDue(double runTime) {
  // Only the next step's time is tested, so file order wins over time: with times 2.0 and 1.0,
  // both run at 2.0. The small tolerance lets a run time that rounding left just under a step's
  // time still count as reached.
  while (next_ < script_.steps.size() && script_.steps[next_].time <= runTime + 1e-9) {
    // next_ moves on before the step runs, so a step that fails is not tried again.
    const ScriptStep& step = script_.steps[next_++];
    if (!Run(step)) return false;
    // Quit leaves at once and counts as success; later steps stay unrun even when due in the same
    // frame.
    if (quit_) return true;
  }
  return true;
}

bool ScriptRunner::SetControl(const std::string& name, bool down) {
  // The name is tried as a control path first; the actions file is needed only when that fails.
  std::optional<eng::InputControl> control = eng::InputControl::FromPath(name);
  if (!control) {
    try {
      auto actions = eng::InputActionAsset::Load(kGameActions);
      // An action bound first to a pad button and then to a key ends up with the key, since the
      // search stops only at a keyboard binding.
      if (eng::InputAction* action = actions->FindAction(name))
        for (const eng::InputBinding& b : action->bindings())
          if ((control = eng::InputControl::FromPath(b.path)) && control->device == eng::InputDeviceKind::Keyboard) break;
    } catch (const eng::DataError& e) {
      // Caught here so that a bad actions file fails the step instead of throwing out of RunDue;
      // Run then adds which step it was.
      eng::Log::Error(e.what());
      return false;
    }
  }
  if (!control) return false;
  eng::InputDevices::Get().SetControl(*control, down);
  return true;
}

std::optional<eng::Vec2> ScriptRunner::Point(const ScriptStep& step) {
  if (!step.onObject) return step.value;
  return host_.HudObjectCentre(step.name);
}

bool ScriptRunner::Run(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Joystick:
      // Letting go is an empty value, distinct from (0, 0), which still holds the joysticks at
      // their centre.
      host_.SetJoystick(step.release ? std::nullopt : std::optional<eng::Vec2>(step.value));
      return true;
    case Kind::Press:
    case Kind::Release:
      if (SetControl(step.name, step.kind == Kind::Press)) return true;
      eng::Log::Error(Where(step) + ": '" + step.name + "' is neither an input action nor a key or button path");
      return false;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::Tap: {
      // A tap looks its object up by name whatever onObject says.
      std::optional<eng::Vec2> p = step.kind == Kind::Tap ? host_.HudObjectCentre(step.name) : Point(step);
      if (!p) {
        eng::Log::Error(Where(step) + ": no active HUD object is named '" + step.name + "'");
        return false;
      }
      // A tap passes this test and the PointerUp one below, so it goes down and then up at the
      // same point within one call.
      if (step.kind == Kind::PointerDown || step.kind == Kind::Tap) host_.PointerDown(step.pointer, *p);
      if (step.kind == Kind::PointerMove) host_.PointerMove(step.pointer, *p);
      if (step.kind == Kind::PointerUp || step.kind == Kind::Tap) host_.PointerUp(step.pointer, *p);
      return true;
    }
    case Kind::Screenshot:
      return host_.Screenshot(step.file);
    case Kind::Dump:
      return host_.Dump(step.file);
    case Kind::Clock:
      // A date and time takes precedence; clockSeconds counts only when none is given.
      if (step.clockTime)
        eng::Clock::Set(*step.clockTime);
      else
        eng::Clock::Advance(step.clockSeconds);
      return true;
    case Kind::Place:
      if (host_.Place(step.name, step.position, step.angle)) return true;
      eng::Log::Error(Where(step) + ": no active object is named '" + step.name + "'");
      return false;
    case Kind::Quit:
      quit_ = true;
      return true;
  }
  return true;
}

}  // namespace app
