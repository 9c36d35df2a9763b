#pragma once
#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "engine/events/game_event.h"
#include "game/base/base.h"

namespace game {

class StartInventary;

// A base standing in the dive. When the submarine enters it ("OnEnterBase" naming the
// base last entered) the submarine's grids are saved into the carried inventory,
// while the dive is still loaded.
class BaseOnGameScene : public eng::Component {
 public:
  eng::AssetRef<StartInventary> MyInventery;
  Base currBase;

  void OnEnterBase(eng::GameEvent& event);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
