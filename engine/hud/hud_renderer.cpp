#include "engine/hud/hud_renderer.h"

#include <vector>

#include "engine/hud/graphic.h"
#include "engine/hud/hud_tree.h"
#include "engine/hud/screen.h"
#include "engine/render/render_device.h"

namespace eng {

void DrawHud(RenderDevice& device) {
  SizeI output = device.OutputSize();
  if (output.width > 0 && output.height > 0 && (output.width != Screen::width() || output.height != Screen::height()))
    Screen::SetSize(output.width, output.height);
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : Canvas::InDrawingOrder()) {
    WalkCanvas(*canvas, [&](const HudNode& node) {
      if (!node.object->GetComponent<RectTransform>()) return;
      graphics.clear();
      for (const auto& c : node.object->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) graphics.push_back(g);
      for (Graphic* g : graphics) g->Draw(device, node);
    });
  }
}

}  // namespace eng
