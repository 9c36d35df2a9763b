#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/hud/text.h"

namespace game {

// The coin balance on the label of its own object. Each new scene starts from the
// stored balance, so coins only held in memory are dropped there.
class CointsControl : public eng::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Text> T_Coints;
};

}  // namespace game
