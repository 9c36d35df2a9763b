#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEventData;

enum HookBits : uint8_t { HookUpdate = 1, HookFixedUpdate = 2, HookLateUpdate = 4 };

// Base of every behaviour. A component belongs to exactly one game object and
// overrides only the hooks it needs; the engine calls them at fixed moments of
// the frame (see engine.h). Never delete a component yourself: use Destroy.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // A disabled component gets no frame, step or contact hooks and its routines stop.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Which pointer hooks the type overrides (bit N: the Nth pointer hook in declaration
  // order, OnPointerEnter first), so that events go only where they are handled.
  uint16_t pointerHooks() const { return pointerHooks_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Hooks. Awake runs once when the object first becomes active (inside Instantiate
  // or the scene load), OnEnable/OnDisable on every switch, Start once before the
  // component's first step or frame update, OnDestroy once when it goes.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  // Contacts, reported after the physics step that found them.
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}

  // Pointer and drag events from the HUD's event system (screen pixels).
  virtual void OnPointerEnter(const PointerEventData& e) {}
  virtual void OnPointerExit(const PointerEventData& e) {}
  virtual void OnPointerDown(const PointerEventData& e) {}
  virtual void OnPointerUp(const PointerEventData& e) {}
  virtual void OnPointerClick(const PointerEventData& e) {}
  virtual void OnBeginDrag(const PointerEventData& e) {}
  virtual void OnDrag(const PointerEventData& e) {}
  virtual void OnDrop(const PointerEventData& e) {}
  virtual void OnEndDrag(const PointerEventData& e) {}

  // Routines run on the main thread; the first leg runs inside the call.
  RoutineId StartCoroutine(Routine routine);
  RoutineId StartCoroutine(std::string name, Routine routine);
  // Stops every routine of this component started under NAME.
  void StopCoroutine(const std::string& name);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  bool IsRunning(const std::string& name) const;

  // Calls the registered method NAME of this component after DELAY scaled seconds.
  void Invoke(const std::string& method, double delay);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

 protected:
  // A component with nothing to do in a frame hook can leave its calls, so that a large
  // crowd costs nothing there: SleepHook stops the calls of HOOK (HookUpdate,
  // HookFixedUpdate or HookLateUpdate), WakeHook brings them back at the component's own
  // place in the order (in this frame still if that place is yet to come). All its hooks
  // wake when the component is enabled and when its object gains or loses a component,
  // so one that sleeps on what its siblings are decides afresh.
  void SleepHook(HookBits hook) { SetHookAsleep(hook, true); }
  void WakeHook(HookBits hook) { SetHookAsleep(hook, false); }
  bool HookAsleep(HookBits hook) const { return (asleep_ & hook) != 0; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class RoutineScheduler;

  GameObject* gameObject_ = nullptr;
  // The object's own, kept here so that reaching it reads no more than the component.
  Transform* transform_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool startQueued_ = false;
  bool markedForDestroy_ = false;
  void SetHookAsleep(HookBits hook, bool asleep);

  uint8_t hooks_ = 0;  // which of Update, FixedUpdate, LateUpdate the type overrides
  uint8_t asleep_ = 0;  // which of them sleep
  uint16_t pointerHooks_ = 0;
  int routineCount_ = 0;
  int listIndex_[3] = {-1, -1, -1};  // places in the scene's update, fixed and late lists
};

}  // namespace eng

namespace eng {

// The per-frame hooks T overrides, found at compile time so that the frame loop
// only visits components that do something there.
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= HookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= HookLateUpdate;
  return m;
}

template <class T>
constexpr uint16_t PointerHooksOf() {
  using Hook = void (Component::*)(const PointerEventData&);
  uint16_t m = 0;
  int bit = 0;
  auto mark = [&](bool overridden) {
    if (overridden) m = static_cast<uint16_t>(m | (1u << bit));
    ++bit;
  };
  mark(!std::is_same_v<decltype(&T::OnPointerEnter), Hook>);
  mark(!std::is_same_v<decltype(&T::OnPointerExit), Hook>);
  mark(!std::is_same_v<decltype(&T::OnPointerDown), Hook>);
  mark(!std::is_same_v<decltype(&T::OnPointerUp), Hook>);
  mark(!std::is_same_v<decltype(&T::OnPointerClick), Hook>);
  mark(!std::is_same_v<decltype(&T::OnBeginDrag), Hook>);
  mark(!std::is_same_v<decltype(&T::OnDrag), Hook>);
  mark(!std::is_same_v<decltype(&T::OnDrop), Hook>);
  mark(!std::is_same_v<decltype(&T::OnEndDrag), Hook>);
  return m;
}

}  // namespace eng

// GameObject completes the templates above.
#include "engine/core/game_object.h"
