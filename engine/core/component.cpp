/*
 * Handles a component's enabled and hook-sleep switches and forwards its routine and delayed calls
 * to the engine's scheduler. Switches change the component's own flag first and then tell the
 * scene, if there is one. Routine calls go through Engine::Get, so they need a living Engine.
 */
#include "engine/core/component.h"

#include "engine/core/check.h"
#include "engine/core/engine.h"

namespace eng {

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  // While the scene is building, before Awake or under an inactive object, only the flag changes
  // and no hooks are switched here.
  if (!scene || scene->Building() || !awakened_ || !gameObject_->activeInHierarchy()) return;
  if (enabled)
    scene->EnableComponent(this);
  else
    scene->DisableComponent(this);
}

void Component::SetHookAsleep(HookBits hook, bool asleep) {
  if (HookAsleep(hook) == asleep) return;
  // Each hook is one bit: with HookUpdate (1) asleep, adding HookLateUpdate (4) gives 5, and
  // waking HookUpdate leaves 4.
  asleep_ = static_cast<uint8_t>(asleep ? asleep_ | hook : asleep_ & ~hook);
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  // The frame loops test the flag in the scene's slot, not asleep_, so the scene must hear of each
  // change.
  if (scene) scene->MarkAsleep(this);
}

bool Component::isActiveAndEnabled() const { return onEnableCalled_; }

RoutineId Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineId Component::StartCoroutine(std::string name, Routine routine) {
  SHEEP_CHECK_OR_RETURN(routine.Valid(), "StartCoroutine(\"" + name + "\") on " + gameObject_->name +
                                             ": the routine was already started or moved away", 0);
  // Routines start only between OnEnable and OnDisable. Otherwise the routine is dropped and the
  // caller gets 0.
  if (!onEnableCalled_) {
    Log::Warning("routine '" + name + "' not started: " + gameObject_->name + " is inactive or disabled");
    return 0;
  }
  return Engine::Get().routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopCoroutine(const std::string& name) {
  // The count spares a component without routines the scheduler search, and the need for an Engine
  // to exist.
  if (routineCount_ > 0) Engine::Get().routines().Stop(this, name);
}
void Component::StopCoroutine(RoutineId id) {
  if (routineCount_ > 0) Engine::Get().routines().Stop(this, id);
}
void Component::StopAllCoroutines() {
  if (routineCount_ > 0) Engine::Get().routines().StopAll(this);
}
bool Component::IsRunning(const std::string& name) const {
  return routineCount_ > 0 && Engine::Get().routines().IsRunning(this, name);
}

void Component::Invoke(const std::string& method, double delay) {
  // The due moment is fixed at the call: at time 10 a delay of 0.5 gives 10.5.
  Engine::Get().routines().ScheduleInvoke(this, method, Time::time() + delay);
}
void Component::CancelInvoke(const std::string& method) { Engine::Get().routines().CancelInvoke(this, &method); }
void Component::CancelInvoke() { Engine::Get().routines().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const {
  return Engine::Get().routines().IsInvoking(this, method);
}

}  // namespace eng
