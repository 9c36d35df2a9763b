#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"

namespace eng {
class Text;
}

namespace game {

class StartInventary;

// The base scene's arrival: the name of the base entered and the carried inventory in
// the grids; leaving goes back into the dive, at the base's spawn point.
class BaseOnShow : public eng::Component {
 public:
  eng::Ref<eng::Text> namebase;
  eng::AssetRef<StartInventary> MyInventary;

  void ExitOutBase();

  void Start() override;
};

}  // namespace game
