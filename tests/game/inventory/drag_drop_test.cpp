/*
 * Drives the inventory grids through simulated pointer input and checks what a drag, a drop or a
 * click leaves behind. A test loads the bag scene, puts items on cells through the grid, runs a
 * frame, and then presses and releases at screen points computed from cells. A release over a grid
 * either moves the item there or returns it to its old cell, and a release outside the interface
 * turns it into a world item near the submarine. Results are read back from the item, from the
 * grids' occupancy tables and item lists, and from the captured log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bag_fixture.h"
#include "engine/core/log.h"
#include "engine/hud/text.h"
#include "game/inventory/collectable.h"
#include "game/inventory/functionalities.h"
#include "game/missions/action_object.h"
#include "game/weapons/bullet.h"
#include "game/weapons/fuel.h"
#include "game/world/monstr_cell_manager.h"

using game::TetrisItemSlot;

namespace {

class DragDropTest : public BagTest {
 protected:
  std::vector<std::string> Tags(const std::string& grid) {
    std::vector<std::string> out;
    for (TetrisItemSlot* p : Grid(grid)->Items()) out.push_back(p->gameObject()->tag);
    return out;
  }
  const std::string& Label(const char* name) { return scene().Find(std::string("Canvas/") + name)->GetComponent<eng::Text>()->text; }
};

// Where a dragged item comes to rest: its grid, its cell, and both grids' cells.
TEST_F(DragDropTest, ADropPlacesTheItemOrPutsItBack) {
  struct Case {
    const char* name;
    const char* kind;
    const char* from;
    eng::Vec2 cell;
    eng::Vec2 grab;  // the cell of the item the pointer takes
    const char* to;
    eng::Vec2 release;  // the cell of TO the pointer is let go over
    eng::Vec2 offset;   // pixels from that cell's centre
    const char* endGrid;
    eng::Vec2 endCell;
  };
  // The pointer keeps its place on the item, so the new corner is the release cell minus the
  // grabbed cell's distance from the old corner. The torpedo at (0, 0) taken at (1, 0) and
  // released over (0, 0) gets X = 0 - 1 = -1 and goes back. The barrel is 1 x 2, so released at
  // row 2 it would need row 3 of a grid whose last row is 2.
  const Case cases[] = {
      {"a 2 x 1 item one cell right overlaps its own old cell", "torpedo", "Main", {0, 0}, {0, 0}, "Main", {1, 0}, {}, "Main", {1, 0}},
      {"a top-left corner left of the grid (X = -1) goes back", "torpedo", "Main", {0, 0}, {1, 0}, "Main", {0, 0}, {}, "Main", {0, 0}},
      {"slightly above the top edge counts as row 0", "torpedo", "Main", {0, 1}, {0, 1}, "Main", {0, 0}, {0, 10}, "Main", {0, 0}},
      {"past the last row goes back", "fuel", "Main", {0, 0}, {0, 0}, "Main", {0, 2}, {}, "Main", {0, 0}},
      {"fuel on the cartridge grid does not enter it", "fuel", "Main", {0, 0}, {0, 0}, "Ammo", {0, 0}, {}, "Main", {0, 0}},
      {"ammunition on the fuel grid does not enter it", "bullet", "Main", {0, 0}, {0, 0}, "Fuel", {0, 0}, {}, "Main", {0, 0}},
      {"a barrel into the fuel grid", "fuel", "Main", {0, 0}, {0, 0}, "Fuel", {1, 0}, {}, "Fuel", {1, 0}},
      {"ammunition into the cartridge grid", "torpedo", "Main", {2, 2}, {2, 2}, "Ammo", {0, 1}, {}, "Ammo", {0, 1}},
      {"anything into the main grid", "bullet", "Ammo", {2, 1}, {2, 1}, "Main", {3, 2}, {}, "Main", {3, 2}},
      {"a usable item released over the interface goes back", "brown_pot", "Main", {0, 0}, {0, 0}, "Main", {2, 0}, {}, "Main", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBag(4, 3);
    TetrisItemSlot* item = Put(c.from, c.kind, c.cell, 3);
    Frames(1);
    eng::LogCapture log;
    Drag(CellPoint(c.from, c.grab), CellPoint(c.to, c.release, c.offset));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->slots.Get(), Grid(c.endGrid));
    EXPECT_EQ(item->old_slot.Get(), Grid(c.endGrid)) << "at rest";
    EXPECT_EQ(item->transform()->parent(), Grid(c.endGrid)->transform());
    EXPECT_EQ(item->startPosition, c.endCell);
    // A cell is 90 pixels and y grows upwards from the grid's top-left corner, so rows go down
    // with a negative sign: cell (3, 2) lies at (270, -180).
    EXPECT_EQ(item->GetComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(c.endCell.x * 90, -c.endCell.y * 90));
    EXPECT_TRUE(item->GetComponent<eng::CanvasGroup>()->blocksRaycasts);
    const game::ItemSize size = item->item->itemSize;
    std::vector<std::pair<int, int>> covered;
    for (int x = 0; x < size.Columns(); ++x)
      for (int y = 0; y < size.Rows(); ++y) covered.emplace_back(int(c.endCell.x) + x, int(c.endCell.y) + y);
    const bool main = std::string(c.endGrid) == "Main";
    // The whole table is compared, so cells left marked at the old place fail as well as cells
    // missing at the new one. The torpedo ending at (1, 0) in Main must cover exactly (1, 0) and
    // (2, 0).
    EXPECT_EQ(Grid(c.endGrid)->grid, Cells(main ? 4 : 3, main ? 3 : 2, covered));
    for (const char* other : {"Main", "Fuel", "Ammo"})
      if (std::string(other) != c.endGrid) {
        EXPECT_TRUE(Grid(other)->Items().empty()) << other;
      }
    const bool accepted = std::string(c.to) == c.endGrid || std::string(c.to) == "Main";
    // A refused drop logs this line too, so it tells that the release reached a grid, not that the
    // item was accepted.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "<color=yellow>OnDrop_</color>"), 1);
    if (std::string(c.kind) != "brown_pot") {
      EXPECT_TRUE(log.Contains("Slot :(")) << accepted;
    }
  }
}

TEST_F(DragDropTest, TheLogNamesTheCellTheSizesAndTheNewPosition) {
  LoadBag(4, 3);
  Put("Main", "torpedo", {0, 0});
  Frames(1);
  eng::LogCapture log;
  // The 2 x 1 torpedo dropped at (1, 1) gives the numbers checked below: 3 rows against its height
  // 1, 4 columns against its width 2, and a position of 1 * 90 and -1 * 90.
  Drag(CellPoint("Main", {0, 0}), CellPoint("Main", {1, 1}));
  EXPECT_TRUE(log.Contains("Slot :(1, 1)"));
  EXPECT_TRUE(log.Contains("Максимальный размер пакета Y: 3Текущий: 1"));
  EXPECT_TRUE(log.Contains("Максимальный размер пакета Х: 4Текущий: 2"));
  EXPECT_TRUE(log.Contains("Position: (90.0, -90.0)"));
}

TEST_F(DragDropTest, ItsOldCellsStayCoveredAfterARefusedDrop) {
  LoadBag(4, 3);
  TetrisItemSlot* torpedo = Put("Main", "torpedo", {0, 0});
  Frames(1);
  // Taken by its right half and released over (0, 0), the torpedo would have its corner at X = -1,
  // so the drop is refused.
  Drag(CellPoint("Main", {1, 0}), CellPoint("Main", {0, 0}));
  ASSERT_EQ(torpedo->startPosition, eng::Vec2(0, 0));
  eng::GameObject* box = World("etorpedo");
  // The search tries (0, 0) first, so landing on (0, 1) proves that the returned torpedo still
  // marks its cells; if lifting it had freed them for good, the box would lie on top of it.
  ASSERT_TRUE(Grid("Main")->addInFirstSpace(Item("etorpedo"), box));
  EXPECT_EQ(Grid("Main")->itensInBag.back()->startPosition, eng::Vec2(0, 1)) << "not on the torpedo's cells";
}

TEST_F(DragDropTest, TheCartridgeGridFiresItsFirstItemAndEveryDropSendsAnItemToTheEnd) {
  struct Case {
    const char* name;
    eng::Vec2 release;  // where the torpedo (at (0, 0), beside bullets at (2, 0)) is let go
    eng::Vec2 endCell;
  };
  // In the second case the torpedo would cover (1, 0) and (2, 0), and the bullets hold (2, 0), so
  // it returns to (0, 0). It still moves behind the bullets in the list, which is why a refused
  // drop also changes the loaded stack.
  for (Case c : {Case{"moved to a free place", {0, 1}, {0, 1}}, Case{"refused on the bullets' cell", {1, 0}, {0, 0}}}) {
    SCOPED_TRACE(c.name);
    LoadBag(4, 3);
    TetrisItemSlot* torpedo = Put("Ammo", "torpedo", {0, 0}, 4);
    TetrisItemSlot* bullets = Put("Ammo", "bullet", {2, 0}, 30);
    Frames(1);
    ASSERT_EQ(Grid("Ammo")->FirstItem(), torpedo);
    eng::LogCapture log;
    Drag(CellPoint("Ammo", {0, 0}), CellPoint("Ammo", c.release));
    EXPECT_EQ(torpedo->startPosition, c.endCell);
    EXPECT_EQ(Grid("Ammo")->Items(), (std::vector<TetrisItemSlot*>{bullets, torpedo}));
    EXPECT_EQ(Grid("Ammo")->FirstItem(), bullets) << "the other stack is loaded now";
  }
  // Checks the scene left by the last pass, the refused drop: two torpedo cells and one bullet
  // cell, as before the drag.
  EXPECT_EQ(Grid("Ammo")->grid, Cells(3, 2, {{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(DragDropTest, AnEmployStepIsDoneByEachAcceptedDropIntoTheFuelOrCartridgeGrid) {
  LoadBag(4, 3);
  int done = 0;
  eng::EventBus::Subscribe("OnDeactivateActiveOBJ", [&](eng::GameEvent& e) { done += e.GetBool("gameItems"); }, 100,
                           Grid("Main"));
  game::ActionObject step(nullptr, game::TypeOfAction::Employ);
  TetrisItemSlot* barrel = Put("Main", "fuel", {0, 0});
  // The item refers to this local step rather than to a copy, so step.Deactivate can be read here
  // after a drop, and step must outlive the drags.
  barrel->missionOBJ = eng::RecordRef<game::ActionObject>(&step);
  Frames(1);
  Drag(CellPoint("Main", {0, 0}), CellPoint("Main", {2, 0}));
  EXPECT_EQ(done, 0) << "the main grid does not employ";
  EXPECT_FALSE(step.Deactivate);
  Drag(CellPoint("Main", {2, 0}), CellPoint("Fuel", {0, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(step.Deactivate);
  Drag(CellPoint("Fuel", {0, 0}), CellPoint("Fuel", {2, 0}));
  EXPECT_EQ(done, 2) << "once per accepted drop";
  Drag(CellPoint("Fuel", {2, 0}), CellPoint("Ammo", {0, 0}));
  EXPECT_EQ(done, 2) << "a refused drop does nothing";
}

TEST_F(DragDropTest, AnItemLetGoOutsideTheInterfaceFallsIntoTheSeaBesideTheSubmarine) {
  struct Case {
    const char* kind;
    int count;
    float filling;
  };
  for (Case c : {Case{"bullet", 7, 100}, Case{"fuel", 1, 50}}) {
    SCOPED_TRACE(c.kind);
    LoadBag(4, 3);
    eng::Ref<TetrisItemSlot> item = Put("Main", c.kind, {1, 0}, c.count, c.filling);
    Frames(1);
    // This point lies right of and below the three grids: the fuel and cartridge grids end at x =
    // 1000 + 3 * 90 = 1270, and the lowest edge is y = 500 - 2 * 90 = 320.
    Drag(CellPoint("Main", {1, 0}), {1700, 150});
    Frames(1);
    EXPECT_FALSE(item);
    EXPECT_TRUE(Grid("Main")->Items().empty());
    EXPECT_EQ(Grid("Main")->grid, Cells(4, 3, {}));
    std::vector<eng::GameObject*> dropped;
    // A placed item can carry the same tag, so the collectable component tells the world item
    // apart.
    for (eng::GameObject* o : scene().FindGameObjectsWithTag(c.kind == std::string("fuel") ? "Fuel" : "Bullet"))
      if (o->GetComponent<game::collectable>()) dropped.push_back(o);
    ASSERT_EQ(dropped.size(), 1u);
    const eng::Vec3 at = dropped[0]->transform()->position();
    // With the submarine at (0, -5) these bounds mean 1 to 2.5 units to its right and 1 to 2 units
    // above it.
    EXPECT_GE(at.x, 1.0f);
    EXPECT_LE(at.x, 2.5f);
    EXPECT_GE(at.y, -4.0f);
    EXPECT_LE(at.y, -3.0f);
    if (auto* box = dropped[0]->GetComponent<game::Bullet>()) {
      EXPECT_EQ(box->CountBullet, 7);
    }
    if (auto* barrel = dropped[0]->GetComponent<game::Fuel>()) {
      EXPECT_EQ(barrel->Filling, 50);
    }
  }
}

TEST_F(DragDropTest, WithoutASubmarineAnItemLetGoInTheSeaGoesBack) {
  LoadBag(4, 3);
  eng::Destroy(scene().Find("Sheep"));
  TetrisItemSlot* item = Put("Main", "bullet", {1, 0}, 5);
  Frames(1);
  Drag(CellPoint("Main", {1, 0}), {1700, 150});
  EXPECT_EQ(item->startPosition, eng::Vec2(1, 0));
  EXPECT_EQ(item->GetComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(90, 0));
  EXPECT_EQ(Grid("Main")->grid, Cells(4, 3, {{1, 0}}));
  EXPECT_TRUE(scene().FindObjectsOfType<game::Bullet>().empty()) << "no box made";
}

TEST_F(DragDropTest, TouchingShowsTheDescriptionAndAClickUsesOnlyAUsableItem) {
  LoadBag(4, 3);
  eng::Ref<TetrisItemSlot> barrel = Put("Main", "fuel", {0, 0});
  eng::Ref<TetrisItemSlot> pot = Put("Main", "brown_pot", {2, 0});
  Frames(1);
  auto& events = eng::EventSystem::Get();
  eng::LogCapture log;
  // Moving without a press is only touching: the description must appear although no button is
  // down.
  events.PointerMove(eng::PointerEventData::kMouseLeft, CellPoint("Main", {0, 0}));
  Frames(1);
  EXPECT_EQ(Label("Title"), "Топливо");
  EXPECT_EQ(Label("Rarity"), "Обычный");
  EXPECT_FALSE(Label("Body").empty());
  EXPECT_TRUE(log.Contains("Топливо"));
  events.PointerMove(eng::PointerEventData::kMouseLeft, {1700, 150});
  Frames(1);
  EXPECT_EQ(Label("Title"), "") << "cleared when the pointer leaves";

  for (eng::Vec2 cell : {eng::Vec2(0, 0), eng::Vec2(2, 0)}) {
    // Press and release at one point with no move between them make a click instead of a drag.
    events.PointerDown(0, CellPoint("Main", cell));
    events.PointerUp(0, CellPoint("Main", cell));
    Frames(1);
  }
  EXPECT_TRUE(barrel) << "a click does nothing to an item that cannot be used";
  EXPECT_FALSE(pot) << "the brown pot is used up";
  EXPECT_TRUE(log.Contains("using"));
  EXPECT_TRUE(log.Contains("Heal:2"));
  EXPECT_EQ(Grid("Main")->grid, Cells(4, 3, {{0, 0}, {0, 1}}));
  EXPECT_EQ(Grid("Main")->Items(), std::vector<TetrisItemSlot*>{barrel.Get()});
  EXPECT_EQ(Item("brown_pot")->getAtt1(), 2) << "the pot's attribute is its healing";
}

TEST_F(DragDropTest, UnsetDescriptionLabelsAreNamedAndTheOthersStillFilled) {
  LoadBag(4, 3);
  auto* f = scene().Find("Screen")->GetComponent<game::Functionalities>();
  f->itemBody = nullptr;
  eng::LogCapture log;
  f->changeDescription("T", "B", 0, "R", {});
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Задайте поле: itemBody"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_EQ(Label("Title"), "T");
  EXPECT_EQ(Label("Rarity"), "R");
}

}  // namespace

namespace {

TEST_F(DragDropTest, AMissionItemDroppedIntoTheSeaBecomesTheStepsWorkPiece) {
  // Replaces the copied buoy template in the private assets folder before the scene loads, so the
  // world item made by the drop has a MonstrCellManager to hold the step.
  WriteAsset("templates/items/buoy.json", R"({"name": "Buoy", "tag": "Buoy", "components": [
    {"type": "collectable", "itemTetris": "data/items/buoy.json"}, {"type": "MonstrCellManager"}]})");
  LoadBag(4, 3, R"([{"name": "Dialogue", "tag": "UI_Manager"}])"_json);
  // The step starts with no work piece, so the one found afterwards must have been set by the
  // drop.
  game::ActionObject step(nullptr, game::TypeOfAction::Take);
  TetrisItemSlot* buoy = Put("Main", "buoy", {0, 0});
  buoy->missionOBJ = eng::RecordRef<game::ActionObject>(&step);
  Frames(1);
  Drag(CellPoint("Main", {0, 0}), {1700, 150});
  eng::GameObject* copy = nullptr;
  for (eng::GameObject* o : scene().FindGameObjectsWithTag("Buoy"))
    if (o->GetComponent<game::collectable>()) copy = o;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(step.WorkPiece.Get(), copy);
  EXPECT_EQ(copy->GetComponent<game::MonstrCellManager>()->missionOBJ.Get(), &step);
  EXPECT_FALSE(step.Deactivate);
}

}  // namespace
