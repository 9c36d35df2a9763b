/*
 * Removes a generated object when its cell is no longer among the probes. Awake subscribes to the
 * event that Generator triggers after a rebuild; the handler compares cell IDs, and destroy()
 * frees the place in the cell, reports to the story, queues a path rescan and destroys the object,
 * in that order.
 */
#include "game/world/monstr_cell_manager.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/world/generator.h"
#include "game/world/path_rescan.h"

namespace game {

void MonstrCellManager::Awake() {
  subscribed_ = eng::EventBus::Subscribe("MoveProbeArea", this, &MonstrCellManager::OnMoveProbeArea, 100);
}

void MonstrCellManager::OnDestroy() {
  if (subscribed_) eng::EventBus::Unsubscribe("MoveProbeArea", this, &MonstrCellManager::OnMoveProbeArea);
  subscribed_ = false;
}

void MonstrCellManager::OnMoveProbeArea(eng::GameEvent&) {
  CellGameArea* cell = ParentCell.Get();
  if (!cell) return;
  for (const CellGameArea& probe : Generator::probeArea)
    if (probe.ID == cell->ID) return;
  if (CanDestroy && !StoryOBJ) destroy();
}

void MonstrCellManager::destroy() {
  if (CellGameArea* cell = ParentCell.Get()) cell->FreeCreatMonstr(MyPosition);
  if (ActionObject* step = missionOBJ.Get(); step && step->WorkPiece) {
    switch (step->WhatToDo) {
      case TypeOfAction::Kill:
        // Deactivate also makes Generator::Populate stop at this step's story object, so that it
        // is not made again.
        step->Deactivate = true;
        if (auto e = eng::EventBus::CreateEvent("OnDeactivateActiveOBJ")) eng::EventBus::Trigger(e->SetBool("gameItems", true));
        break;
      case TypeOfAction::LookAT:
        break;
      case TypeOfAction::GetThere:
      case TypeOfAction::Take:
      case TypeOfAction::Employ:
      case TypeOfAction::Deliver:
        if (!step->Deactivate)
          if (auto e = eng::EventBus::CreateEvent("OnMissionFailed"))
            eng::EventBus::Trigger(
                e->SetString("MissionName", "ХЗ имя то я не передал...").SetString("Reason", "Объект уничтожен!"));
        break;
    }
  }
  // Has to come before Destroy, because it reads the object's position and colliders.
  PathRescan::AfterRemoval(*gameObject());
  eng::Destroy(gameObject());
  // The object lasts until the end of the frame; without a cell, a further MoveProbeArea in that
  // time does not remove it twice.
  ParentCell = nullptr;
}

SHEEP_COMPONENT(MonstrCellManager, [](eng::TypeBuilder<MonstrCellManager>& t) {
  t.RuntimeField("ParentCell", &MonstrCellManager::ParentCell);
  t.RuntimeField("missionOBJ", &MonstrCellManager::missionOBJ);
  t.Field("MyPosition", &MonstrCellManager::MyPosition);
  t.Field("CanDestroy", &MonstrCellManager::CanDestroy);
  t.Field("StoryOBJ", &MonstrCellManager::StoryOBJ);
  t.Method("destroy", &MonstrCellManager::destroy);
});

}  // namespace game
