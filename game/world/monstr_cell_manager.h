#pragma once
#include "engine/core/component.h"
#include "engine/data/record_ref.h"
#include "engine/events/game_event.h"
#include "game/missions/action_object.h"
#include "game/world/cell_game_area.h"

namespace game {

// Ties an object the generator created to its table cell and to the story step whose
// work piece it is. When the probe area moves away from its cell the object removes
// itself, unless it is protected (CanDestroy false, or a story object). Every removal
// of such an object goes through destroy(), which also tells the story what the loss
// means.
class MonstrCellManager : public eng::Component {
 public:
  eng::RecordRef<CellGameArea> ParentCell;  // none for objects not made by the generator
  eng::RecordRef<ActionObject> missionOBJ;
  int MyPosition = 0;  // index in the parent cell's CreateMonster
  bool CanDestroy = true;
  bool StoryOBJ = false;

  // Releases the cell's place, reports the mission consequence (a Kill step done; any
  // other unfinished step but a look failed, "Объект уничтожен!"), destroys the object
  // at the end of the frame and forgets the cell.
  void destroy();
  // "MoveProbeArea": removes the object when its cell has left the probe area.
  void OnMoveProbeArea(eng::GameEvent& event);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
