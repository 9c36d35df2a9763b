#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/data/record_ref.h"
#include "engine/hud/canvas_group.h"
#include "engine/hud/image.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"
#include "game/missions/action_object.h"

namespace game {

class TetrisItem;
class TetrisSlot;

// A placed item: a HUD element, child of its grid's object, covering the cells of
// item's size from startPosition, with anchors and pivot at its top-left corner. A
// stack shows CountInSlot on its count badge while it is above 1; a single unit
// (MaxStackSize 1) shows Filling in percent on its filling badge. It removes itself
// once spent (a count of 0 or a filling of 0) on the next frame, and whenever it goes
// it takes itself out of its grid (cells and list). From its first frame its icon
// shows item's itemIcon and its rectangle spans size × the item's cells.
//
// The player drags it: within its grid, onto another grid whose ChangeTetrisSlot
// accepts it, or off the interface into the sea in front of the submarine. It comes
// to rest either on its new cell, back on its old one, or as a world object.
class TetrisItemSlot : public eng::Component {
 public:
  // A GUID of 32 lowercase hexadecimal digits, unique to this placed item.
  std::string ID;
  // Pixel size of one cell for this element.
  eng::Vec2 size{100, 100};
  eng::AssetRef<TetrisItem> item;
  // Cell of the top-left corner (x, y), whole numbers.
  eng::Vec2 startPosition;
  // The anchored position when the current drag began.
  eng::Vec2 oldPosition;
  eng::Ref<eng::Image> icon;
  // The grid it stands in; during a drag, the grid it is being dropped into.
  eng::Ref<TetrisSlot> slots;
  eng::Ref<eng::Transform> NewParent;
  eng::Ref<eng::Transform> OldParent;
  int CountInSlot = 0;
  // Percent, 0..100, for single units.
  float Filling = 0;
  // The grid it stood in before the current drag; equal to slots at rest.
  eng::Ref<TetrisSlot> old_slot;
  // The mission step this item belongs to, or none.
  eng::RecordRef<ActionObject> missionOBJ;

  // The filling badge's text for a filling level: the whole number nearest to it,
  // no leading zeros and nothing for 0, then "%".
  static std::string FillingText(float filling);
  // Puts the element on cell CELL of a grid whose cells are CELLSIZE pixels large.
  void PlaceAtCell(eng::Vec2 cell, eng::Vec2 cellSize);
  // Makes the element's rectangle size × the item's cells.
  void FitToCells();

  // Uses a usable item (bound to the element's button): it is used up and goes.
  void clicked();
  // Takes this item out of old_slot's list.
  void RefreshListInBag();
  // Takes the first entry with ID out of slots' list.
  void RefreshListInBag(const std::string& id);
  // Puts the element under T, then the same as the overload above.
  void RefreshListInBag(const std::string& id, eng::Transform* T);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnPointerEnter(const eng::PointerEventData& e) override;
  void OnPointerExit(const eng::PointerEventData& e) override;
  void OnBeginDrag(const eng::PointerEventData& e) override;
  void OnDrag(const eng::PointerEventData& e) override;
  void OnEndDrag(const eng::PointerEventData& e) override;

  static void Fields(eng::TypeBuilder<TetrisItemSlot>& t);

 private:
  void EndOnInterface();
  // Turns the item into a copy of its world template beside the submarine; false when
  // there is no submarine or no world template of its name.
  bool DropIntoSea();
  void BackToOldPlace();
  void SetBlocksRaycasts(bool on);

  eng::Ref<eng::RectTransform> RT_slot;
  bool loose = false;
  eng::Ref<eng::GameObject> GO_CountItem;
  eng::Ref<eng::GameObject> GO_FillingItem;
  eng::Ref<eng::Text> T_CountItem;
  eng::Ref<eng::Text> T_FillingItem;
};

}  // namespace game
