#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Button;
}

namespace game {

// Holds a screen's button for buying coins; buying is not offered, so it does nothing.
class AdvertisingSceneManager : public eng::Component {
 public:
  eng::Ref<eng::Button> AddMoney;

  void ShowAdver() {}
};

}  // namespace game
