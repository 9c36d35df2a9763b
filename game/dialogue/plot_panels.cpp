/*
 * Registers the panel's two text references so that they can be set from data.
 */
#include "game/dialogue/plot_panels.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_COMPONENT(PlotPanels, [](eng::TypeBuilder<PlotPanels>& t) {
  t.Field("TitleName", &PlotPanels::TitleName);
  t.Field("Description", &PlotPanels::Description);
});

}  // namespace game
