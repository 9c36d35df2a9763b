/*
 * Registers the cell count and the building component, and tints a building's sprite during
 * placing and back to plain white afterwards.
 */
#include "game/base/building.h"

#include "engine/data/type_registry.h"
#include "engine/render/sprite_renderer.h"

namespace game {

SHEEP_RECORD(Cells, [](eng::TypeBuilder<Cells>& t) {
  t.Field("x", &Cells::x);
  t.Field("y", &Cells::y);
});

SHEEP_COMPONENT(Building, [](eng::TypeBuilder<Building>& t) {
  t.Field("MainRenderer", &Building::MainRenderer);
  t.Field("Size", &Building::Size);
});

void Building::SetTransparent(bool available) {
  // Both tints have an alpha of 0.85, so the building stays slightly see-through until SetNormal.
  if (eng::SpriteRenderer* r = MainRenderer.Get())
    r->color = available ? eng::Color{0.55f, 1, 0.55f, 0.85f} : eng::Color{1, 0.45f, 0.45f, 0.85f};
}

void Building::SetNormal() {
  if (eng::SpriteRenderer* r = MainRenderer.Get()) r->color = eng::Color{1, 1, 1, 1};
}

}  // namespace game
