#pragma once
#include <string>

#include "engine/hud/alignment.h"
#include "engine/hud/graphic.h"
#include "engine/render/text_renderer.h"

namespace eng {

// A UTF-8 label in DejaVu Sans drawn in the element's rectangle: FONTSIZE is the
// em size in pixels, ALIGNMENT places the block (and each line) in the rectangle,
// WRAP breaks lines at the rectangle's width ('\n' always breaks). Text that does
// not fit spills over the rectangle rather than being cut.
class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 24;
  Alignment alignment = Alignment::UpperLeft;
  bool wrap = true;
  bool bold = false;

  // The same as writing text; registered for event lists.
  void SetText(const std::string& value) { text = value; }

  void Draw(RenderDevice& device, const HudNode& node) override;

 private:
  TextRenderer::Memo memo_;
};

}  // namespace eng
