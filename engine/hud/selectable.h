#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/hud/pointer_event_data.h"

namespace eng {

class Graphic;

// The shared part of buttons and toggles: whether they react, and the tint their
// graphic shows for the state (normal, under the mouse, pressed, not interactable).
// The tint multiplies the graphic's own colour, which game code stays free to set.
class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic to tint; null: the Graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // INTERACTABLE, and no canvas group above forbids it.
  bool IsInteractable() const;
  // A left press that began on it lasts.
  bool IsPressed() const { return pressedBy_.has_value(); }

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  Graphic* TargetGraphic() const;

 private:
  void ApplyTint();

  int hoveredBy_ = 0;
  std::optional<int> pressedBy_;
};

}  // namespace eng
