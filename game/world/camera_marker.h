#pragma once
#include "engine/core/component.h"

namespace game {

// A trigger area that keeps the generated objects inside it from being removed when
// their cell leaves the probe area. Leaving the area removes nothing by itself: the
// object goes at the next move of the area that finds its cell out of range.
class CameraMarker : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
