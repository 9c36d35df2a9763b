/*
 * Registers a renderer with the running engine's render system while it is enabled, and numbers it
 * at construction.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {
uint64_t nextSerial = 1;
}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {}

float Renderer::SortDepth() const { return transform()->position().z; }

// Find gives null when no engine runs; the renderer then simply stays unregistered.
void Renderer::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Find()) rs->AddRenderer(this);
}

void Renderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Find()) rs->RemoveRenderer(this);
}

SHEEP_COMPONENT(Renderer, [](TypeBuilder<Renderer>& t) { t.Field("sortingOrder", &Renderer::sortingOrder); });

}  // namespace eng
