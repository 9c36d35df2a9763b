/*
 * Registers a mission step's fields with the type registry, each under a string name. Settings
 * such as the camera speeds stand beside the progress flag Deactivate, which Mission::UpdateStatus
 * reads to find the current step.
 */
#include "game/missions/action_object.h"

#include "engine/data/type_registry.h"

namespace game {

// The strings are separate from the C++ members: renaming a member does not change the name its
// field is registered under.
SHEEP_RECORD(ActionObject, [](eng::TypeBuilder<ActionObject>& t) {
  t.Field("WorkPiece", &ActionObject::WorkPiece);
  t.Field("WhatToDo", &ActionObject::WhatToDo);
  t.Field("Deactivate", &ActionObject::Deactivate);
  t.Field("StopMoving", &ActionObject::StopMoving);
  t.Field("StartNodeDialog", &ActionObject::StartNodeDialog);
  t.Field("myPosOBJ", &ActionObject::myPosOBJ);
  t.Field("myPosMIS", &ActionObject::myPosMIS);
  t.Field("myPosCHA", &ActionObject::myPosCHA);
  t.Field("FromGenerator", &ActionObject::FromGenerator);
  t.Field("PreViewObjects", &ActionObject::PreViewObjects);
  t.Field("preViOBJ", &ActionObject::preViOBJ);
  t.Field("_choiceCell_id", &ActionObject::_choiceCell_id);
  t.Field("_choiceMonstr_id", &ActionObject::_choiceMonstr_id);
  t.Field("Looktarget", &ActionObject::Looktarget);
  t.Field("speedOnTarget", &ActionObject::speedOnTarget);
  t.Field("delayPause", &ActionObject::delayPause);
  t.Field("speedOnHome", &ActionObject::speedOnHome);
  t.Field("VCamera", &ActionObject::VCamera);
});

}  // namespace game
