#include "engine/core/engine.h"
#include "engine/hud/hud_renderer.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {
// Puts the HUD over the world once per engine; the overlay outlives scene loads.
class HudOverlaySystem : public EngineSystem {
 public:
  void OnSceneCreated(Scene&) override {
    if (added_) return;
    if (RenderSystem* render = RenderSystem::Find()) {
      render->AddOverlay(0, DrawHud);
      added_ = true;
    }
  }

 private:
  bool added_ = false;
};
const bool registered = EngineSystems::Register("hud overlay", 110, [] { return std::make_unique<HudOverlaySystem>(); });
}  // namespace
}  // namespace eng
