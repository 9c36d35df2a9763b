#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator_controller.h"

namespace eng {

class SpriteRenderer;

// Plays an AnimatorController (animator_controller.h) on its object after all frame
// updates (LateUpdate), with the scaled frame time times SPEED. Each such update
// advances the current state's clip, applies its pose, calls the clip's events that
// were passed (and onEnd when a clip that does not loop ends), then takes the first
// transition that holds: those from "Any" first, then the current state's, in the
// order listed. A new state starts at its beginning with its pose applied at once.
// Each Animator keeps its own parameter values, starting from the defaults.
class Animator : public Component {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;

  // An unknown parameter is logged once per name and ignored (GetBool gives false).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Starts STATENAME from its beginning now; an unknown name is logged and ignored.
  void Play(const std::string& stateName);
  // Empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(const std::string& name) const { return currentStateName() == name; }
  // Seconds since the current state began (scaled by its speed), and that over its
  // clip's length.
  float stateTime() const { return time_; }
  float normalizedTime() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  bool Ready();
  void Enter(int state);
  void Advance(float dt);
  void ApplyPose(float t);
  bool TakeTransition();
  void Call(const std::string& function, const Json& argument);

  const AnimatorController* bound_ = nullptr;
  Ref<SpriteRenderer> shown_;  // the object's first SpriteRenderer, as last found
  std::vector<char> values_;
  int state_ = -1;
  float time_ = 0;
  float eventsFrom_ = -1;  // events after this clip time are still due
  bool ended_ = false;
  unsigned entries_ = 0;  // grows on every state entry, so a call that changes state is seen
  // The transitions are looked at again only after a state entry or a parameter change,
  // or once the normalised time reaches the first exit time they wait for.
  bool lookAgain_ = true;
  float transitionDueAt_ = 0;
  mutable std::set<std::string> warned_;
};

}  // namespace eng
