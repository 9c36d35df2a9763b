#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Functionalities;

// The warehouse building: a quick tap (released within half a second of the press)
// opens the inventory screen; a longer press, such as a drag of the view, opens nothing.
class WareHouse : public eng::Component {
 public:
  static constexpr double kTapSeconds = 0.5;

  eng::Ref<Functionalities> InvFunctionales;

  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;

 private:
  double endTime = 0;
  double time = 0;
  bool RememberTime = false;
};

}  // namespace game
