#pragma once
#include <array>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace eng {

class Selectable;

// Reaches the HUD's buttons and toggles without a pointer. The arrow keys or the
// gamepad's d-pad move the focus to the nearest pressable element in that direction
// (the first move takes the scene's first, in the order of its file); Enter, Space
// or the gamepad's south button presses the focused one, as a click would. Pressable
// means what a pointer could press: an active, enabled, interactable Button or Toggle
// that is the topmost raycast target at its centre. The focus is framed on screen,
// over the HUD, and forgotten with its scene.
class HudNavigation final : public EngineSystem {
 public:
  // The navigation of the running engine.
  static HudNavigation& Get();

  // The focused element, or null.
  Selectable* focused() const;
  void Focus(Selectable* selectable);

  void Input() override;
  void OnSceneDestroyed(Scene& scene) override;

  HudNavigation();
  ~HudNavigation() override;

 private:
  enum Key { Up, Down, Left, Right, Submit, KeyCount };
  static std::array<std::uint32_t, KeyCount> PressCounts();
  void Move(Key direction);
  void Press();

  Ref<Selectable> focused_;
  std::array<std::uint32_t, KeyCount> seen_ = PressCounts();  // presses already acted on
  int overlay_ = 0;
};

}  // namespace eng
