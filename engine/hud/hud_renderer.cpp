#include "engine/hud/hud_renderer.h"

#include <vector>

#include "engine/hud/graphic.h"
#include "engine/hud/hud_tree.h"
#include "engine/hud/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace eng {

void DrawHud(RenderDevice& device) {
  SizeI output = device.OutputSize();
  if (output.width > 0 && output.height > 0 && (output.width != Screen::width() || output.height != Screen::height()))
    Screen::SetSize(output.width, output.height);
  // Kept from frame to frame: drawing makes no garbage.
  static std::vector<Graphic*> graphics;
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

namespace {

// Hangs the HUD into the render system of its engine, which is made before it.
class HudOverlay : public EngineSystem {
 public:
  HudOverlay() {
    if (RenderSystem* render = RenderSystem::Find()) overlay_ = render->AddOverlay(kHudOverlayOrder, DrawHud, true);
  }
  ~HudOverlay() override {
    if (RenderSystem* render = RenderSystem::Find(); render && overlay_) render->RemoveOverlay(overlay_);
  }

 private:
  int overlay_ = 0;
};

const bool registered = EngineSystems::Register("hud drawing", 110, [] { return std::make_unique<HudOverlay>(); });

}  // namespace

}  // namespace eng
