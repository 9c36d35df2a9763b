#include "game/inventory/collectable.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/dialogue/ui_manager.h"
#include "game/inventory/functionalities.h"
#include "game/inventory/tetris_slot.h"
#include "game/world/monstr_cell_manager.h"

namespace game {

namespace {

// The player sees a mission item arrive: the dialogue manager's inventory panel opens.
void ShowInventary() {
  eng::GameObject* manager = eng::CurrentScene().FindWithTag(Tags::UI_Manager);
  UI_Manager* ui = manager ? manager->GetComponent<UI_Manager>() : nullptr;
  eng::GameObject* panel = ui ? ui->Inventary.Get() : nullptr;
  if (!panel) return;
  panel->SetActive(true);
  if (Functionalities* screen = panel->GetComponent<Functionalities>()) screen->ShowMyInventory(true);
}

}  // namespace

SHEEP_COMPONENT(collectable, [](eng::TypeBuilder<collectable>& t) {
  t.Field("posToGo", &collectable::posToGo);
  t.Field("itemTetris", &collectable::itemTetris);
});

void collectable::Awake() {
  eng::GameObject* bag = eng::CurrentScene().FindWithTag(Tags::PlayerInventory);
  inventory = bag ? bag->GetComponent<TetrisSlot>() : nullptr;
  if (!bag) eng::Destroy(gameObject());
  MCM = GetComponent<MonstrCellManager>();
}

void collectable::AddInInventary() {
  TetrisSlot* bag = inventory.Get();
  MonstrCellManager* cell = MCM.Get();
  const eng::RecordRef<ActionObject> step = cell ? cell->missionOBJ : eng::RecordRef<ActionObject>();
  if (!bag || !bag->addInFirstSpace(itemTetris.Get(), gameObject(), step)) return;
  if (const ActionObject* mission = step.Get(); mission && mission->WorkPiece) ShowInventary();
  if (!cell) {
    eng::Destroy(gameObject());
    return;
  }
  // The step goes with the item into the grid: taking it is no loss of a mission object.
  cell->missionOBJ = nullptr;
  cell->destroy();
}

}  // namespace game
