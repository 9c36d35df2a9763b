#pragma once
#include "engine/core/component.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

class MissionOBJ;

// A second trigger area of a mission object: the submarine or a buoy entering it
// reaches the mission object as if it had entered the object's own area (even while
// the object is pulling).
class MissionColider : public eng::Component {
 public:
  eng::Ref<MissionOBJ> my;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
