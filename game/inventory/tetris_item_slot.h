#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/hud/image.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"

namespace game {

class TetrisItem;
class TetrisSlot;

// A placed item: a HUD element, child of its grid's object, covering the cells of
// item's size from startPosition, with anchors and pivot at its top-left corner. A
// stack shows CountInSlot on its count badge while it is above 1; a single unit
// (MaxStackSize 1) shows Filling in percent on its filling badge. It removes itself
// once spent (a count of 0 or a filling of 0) on the next frame, and whenever it goes
// it frees its cells in slots and leaves old_slot's itensInBag. From its first frame its
// icon shows item's itemIcon and its rectangle spans size × the item's cells.
class TetrisItemSlot : public eng::Component {
 public:
  // A GUID of 32 lowercase hexadecimal digits, unique to this placed item.
  std::string ID;
  // Pixel size of one cell for this element.
  eng::Vec2 size{100, 100};
  eng::AssetRef<TetrisItem> item;
  // Cell of the top-left corner (x, y), whole numbers.
  eng::Vec2 startPosition;
  eng::Vec2 oldPosition;
  eng::Ref<eng::Image> icon;
  eng::Ref<TetrisSlot> slots;
  eng::Ref<eng::Transform> NewParent;
  eng::Ref<eng::Transform> OldParent;
  int CountInSlot = 0;
  // Percent, 0..100, for single units.
  float Filling = 0;
  eng::Ref<TetrisSlot> old_slot;

  // The filling badge's text for a filling level: the whole number nearest to it,
  // no leading zeros and nothing for 0, then "%".
  static std::string FillingText(float filling);
  // Puts the element on cell CELL of a grid whose cells are CELLSIZE pixels large.
  void PlaceAtCell(eng::Vec2 cell, eng::Vec2 cellSize);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(eng::TypeBuilder<TetrisItemSlot>& t);

 private:
  eng::Ref<eng::RectTransform> RT_slot;
  bool loose = false;
  eng::Ref<eng::GameObject> GO_CountItem;
  eng::Ref<eng::GameObject> GO_FillingItem;
  eng::Ref<eng::Text> T_CountItem;
  eng::Ref<eng::Text> T_FillingItem;
};

}  // namespace game
