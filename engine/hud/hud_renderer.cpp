#include "engine/hud/hud_renderer.h"

#include <typeinfo>
#include <vector>

#include "engine/core/transform.h"
#include "engine/hud/graphic.h"
#include "engine/hud/hud_tree.h"
#include "engine/hud/image.h"
#include "engine/hud/screen.h"
#include "engine/hud/text.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

// The component as a Graphic, or null; the HUD's own kinds by their exact type, which
// is cheaper than the dynamic_cast left for the rest.
Graphic* AsGraphic(Component* c) {
  const std::type_info& type = typeid(*c);
  if (type == typeid(Image)) return static_cast<Image*>(c);
  if (type == typeid(Text)) return static_cast<Text*>(c);
  if (type == typeid(RectTransform) || type == typeid(Transform)) return nullptr;
  return dynamic_cast<Graphic*>(c);
}

}  // namespace

void DrawHud(RenderDevice& device) {
  SizeI output = device.OutputSize();
  if (output.width > 0 && output.height > 0 && (output.width != Screen::width() || output.height != Screen::height()))
    Screen::SetSize(output.width, output.height);
  // Kept from frame to frame: drawing makes no garbage.
  static std::vector<Graphic*> graphics;
  static std::vector<Canvas*> canvases;
  Canvas::InDrawingOrder(canvases);
  for (Canvas* canvas : canvases) {
    WalkCanvas(*canvas, [&](const HudNode& node) {
      if (!FinalComponent<RectTransform>(*node.object)) return;
      graphics.clear();
      for (const auto& c : node.object->components())
        if (auto* g = AsGraphic(c.get()); g && g->isActiveAndEnabled()) graphics.push_back(g);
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
