#pragma once
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/record.h"
#include "engine/render/virtual_camera.h"
#include "game/missions/type_of_action.h"

namespace game {

// One step of a mission: the object of the world it is about (its work piece) and what
// the player has to do with it. Whoever completes the step in the world sets Deactivate.
struct ActionObject : eng::Record {
  static constexpr bool kIsRecord = true;

  // Authored for objects of the scene; filled in at run time for the objects the
  // generator creates or the inventory puts back into the sea.
  eng::Ref<eng::GameObject> WorkPiece;
  TypeOfAction WhatToDo = TypeOfAction::GetThere;
  bool Deactivate = false;  // the step is done
  bool StopMoving = false;
  int StartNodeDialog = 0;  // -1: none
  // The step's own place in the story line (step, mission, chapter).
  int myPosOBJ = 0;
  int myPosMIS = 0;
  int myPosCHA = 0;
  bool FromGenerator = false;  // activating it unlocks cell _choiceCell_id of the cell table
  bool PreViewObjects = false;  // ... and the cell of step preViOBJ of the same mission
  int preViOBJ = 0;
  int _choiceCell_id = -1;
  int _choiceMonstr_id = -1;
  eng::Ref<eng::Transform> Looktarget;
  float speedOnTarget = 0;
  float delayPause = 0;
  float speedOnHome = 0;
  eng::Ref<eng::VirtualCamera> VCamera;

  ActionObject() = default;
  ActionObject(eng::GameObject* workPiece, TypeOfAction whatToDo) : WorkPiece(workPiece), WhatToDo(whatToDo) {}
};

}  // namespace game
