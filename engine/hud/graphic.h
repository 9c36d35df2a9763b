#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RenderDevice;
struct HudNode;

// Something a HUD element draws in its RectTransform's rectangle (an Image, a
// Text). It is what the pointer hits: an enabled graphic with raycastTarget makes
// its object a target over its whole rectangle, whatever its colour or alpha.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // The colour a button or toggle multiplies in to show its state; white when none.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Draws the graphic where NODE lies; called by the HUD pass, objects without a
  // RectTransform are skipped.
  virtual void Draw(RenderDevice& device, const HudNode& node) = 0;

 protected:
  // color × tint × the canvas groups' alpha.
  Color DrawColor(const HudNode& node) const;

 private:
  Color tint_;
};

}  // namespace eng
