#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/hud/text.h"

namespace game {

// The two text fields of a result panel, which the mission manager fills in.
class PlotPanels : public eng::Component {
 public:
  eng::Ref<eng::Text> TitleName;
  eng::Ref<eng::Text> Description;
};

}  // namespace game
