#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/record_ref.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/missions/action_object.h"

namespace game {

// The target of a GetThere or Deliver step: the submarine (GetThere) or a buoy
// (Deliver) entering its trigger area completes the step timedelay seconds later. With
// the step's StopMoving the submarine is first frozen and pulled onto this object's
// point and angle; it stays frozen until the dialogue that follows releases it.
class MissionOBJ : public eng::Component {
 public:
  static constexpr float kPullSpeed = 5;  // units per second
  static constexpr float kPullTurn = 50;  // degrees per second
  static constexpr float kOnPoint = 0.001f;

  // Shown while the step is open (markers, lights).
  std::vector<eng::Ref<eng::GameObject>> ActivateObjects;
  eng::RecordRef<ActionObject> missionOBJ;  // the step this object serves
  float timedelay = 0;  // seconds between reaching the object and completing the step

  void ActivateOBJ();
  void DeActivateOBJ();
  // The reaction to OTHER entering a trigger area of this object (its own, or a
  // MissionColider's).
  void Mytrigger(eng::Collider2D* other);
  bool isPulling() const { return GoOnPoint; }

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  // Marks the step that is current when DELAY has passed done, and hides this object.
  eng::Routine OnCompleted(float delay);
  void StartCompletion();

  bool GoOnPoint = false;
  eng::Ref<eng::Transform> player;
  eng::Ref<eng::Transform> tr_missionOBJ;
};

}  // namespace game
