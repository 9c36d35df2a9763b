#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/data/record_ref.h"
#include "game/missions/action_object.h"

namespace game {

class PlayerControl;

// Performs a LookAT step: the step's virtual camera leaves the submarine, flies to the
// step's Looktarget at speedOnTarget, waits delayPause seconds, flies back at speedOnHome
// to where the submarine was, follows it again and gives the controls back. The
// submarine stays frozen meanwhile.
class CameraMissionOBJ : public eng::Component {
 public:
  static constexpr float kArrived = 0.001f;
  static constexpr float kCameraZ = -10;

  eng::RecordRef<ActionObject> missionOBJ;  // the LookAT step; set by the mission manager

  // Starts the look with PLAYER, the submarine.
  void ActivateOBJ(PlayerControl* player);
  bool isLooking() const { return GoOnPoint || GoOnHome || IsRunning("OnCompleted"); }

  void Update() override;

 private:
  // The pause at the look target.
  eng::Routine OnCompleted(float delay);
  void Finish(ActionObject& step);

  bool GoOnPoint = false;
  bool GoOnHome = false;
  eng::Ref<eng::Transform> _camera;
  eng::Ref<PlayerControl> player;
  eng::Vec3 _lookTarget;
  eng::Vec3 _lookHome;
};

}  // namespace game
