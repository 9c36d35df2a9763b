/*
 * Checks how a world item enters a bag grid, either through its own AddInInventary or through the
 * grid's addInFirstSpace. A pick-up first fills open stacks of the same kind; what is left becomes
 * one new placed item on the first free cells, searched column by column. Without room a notice is
 * sent and the world item stays. A new placed item takes over the count or filling, the tag and
 * the mission step. The later tests follow a mission item from its cell link into the grid and on
 * to the inventory screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_fixture.h"
#include "engine/core/log.h"
#include "game/inventory/collectable.h"
#include "game/missions/action_object.h"
#include "game/weapons/bullet.h"
#include "game/weapons/e_torpedo.h"
#include "game/weapons/fuel.h"
#include "game/weapons/torpedo.h"
#include "game/world/monstr_cell_manager.h"

using game::TetrisItemSlot;
using game::TetrisSlot;

namespace {

class PickUpTest : public BagTest {
 protected:
  void SetUp() override {
    BagTest::SetUp();
    // Kinds of other shapes, each with a world item that becomes it.
    for (auto [kind, size] : {std::pair{"square", "[2, 2]"_json}, std::pair{"long", "[3, 1]"_json}}) {
      // This definition's path links the three files written here: the world item and the placed
      // item both name it, so a pick-up can lead from one to the other. They are written after
      // BagTest::SetUp, which copies the game's own data into the same folders.
      const std::string item = std::string("data/items/") + kind + ".json";
      using scene_json::With, scene_json::WithComponent;
      WriteJson(item, With(R"({"type": "TetrisItem", "MaxStackSize": 1})"_json,
                           {{"itemID", kind}, {"itemName", kind}, {"itemSize", size}}));
      WriteJson(std::string("templates/items/") + kind + ".json",
                WithComponent(With(R"({"components": [{"type": "collectable"}]})"_json, {{"name", kind}}),
                              "collectable", {{"itemTetris", item}}));
      WriteJson(std::string("templates/inventory/items/") + kind + ".json",
                WithComponent(R"({"template": "templates/inventory/placed_item.json",
                                  "components": [{"type": "TetrisItemSlot"}]})"_json,
                              "TetrisItemSlot", {{"item", item}}));
    }
  }
  int Notices() { return notices_; }
  // Adds a subscription at each call, so a test that loops must reset the event bus first;
  // otherwise one refusal would be counted once more for each earlier pass.
  void CountNotices() {
    notices_ = 0;
    eng::EventBus::Subscribe("OnImportantNotification", [this](eng::GameEvent& e) {
      ++notices_;
      lastNotice_ = e.GetString("message");
    });
  }
  int notices_ = 0;
  std::string lastNotice_;
};

TEST_F(PickUpTest, TheFirstFreeRectangleIsSearchedColumnByColumn) {
  struct Case {
    const char* name;
    int columns, rows;
    std::vector<std::pair<const char*, eng::Vec2>> before;  // placed first, through the grid
    std::vector<const char*> pickUps;
    std::vector<std::optional<eng::Vec2>> cells;  // where each pick-up lands; none: no room
  };
  // Column order shows in the second case: the barrel covers (0, 0) and (0, 1), and the bullets go
  // to (0, 2), where a row-by-row search would choose (1, 0). In the first case the second square
  // needs two free columns and finds them at (2, 0).
  const Case cases[] = {
      {"two 2 x 2 in 4 x 3: (0, 1), (0, 2), (1, 0), (1, 1), (1, 2) are covered or reach past the last row",
       4, 3, {}, {"square", "square"}, {eng::Vec2(0, 0), eng::Vec2(2, 0)}},
      {"(0, 0) and (0, 1) covered in 3 x 3: the first column still has (0, 2)",
       3, 3, {{"fuel", {0, 0}}}, {"bullet"}, {eng::Vec2(0, 2)}},
      {"a 3 x 1 item never fits two columns", 2, 3, {}, {"long"}, {std::nullopt}},
      {"a full grid", 2, 2, {{"square", {0, 0}}}, {"fuel"}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::EventBus::Reset();
    LoadBag(c.columns, c.rows);
    CountNotices();
    for (auto [kind, cell] : c.before) Put("Main", kind, cell);
    int refused = 0;
    for (size_t i = 0; i < c.pickUps.size(); ++i) {
      eng::Ref<eng::GameObject> w = World(c.pickUps[i]);
      auto* item = w->GetComponent<game::collectable>();
      const size_t before = Grid("Main")->itensInBag.size();
      item->AddInInventary();
      Frames(1);
      if (c.cells[i]) {
        ASSERT_EQ(Grid("Main")->itensInBag.size(), before + 1);
        TetrisItemSlot* placed = Grid("Main")->itensInBag.back().Get();
        EXPECT_EQ(placed->startPosition, *c.cells[i]) << c.pickUps[i];
        EXPECT_EQ(placed->gameObject()->transform()->parent(), Grid("Main")->transform());
        EXPECT_FALSE(w) << "a world item that found room leaves the sea";
      } else {
        ++refused;
        EXPECT_EQ(Grid("Main")->itensInBag.size(), before);
        EXPECT_TRUE(w) << "without room the world item stays";
      }
      EXPECT_TRUE(Grid("Main")->posItemNaBag.empty()) << "the working list is empty between pick-ups";
    }
    EXPECT_EQ(Notices(), refused);
    if (refused) {
      EXPECT_EQ(lastNotice_, "НЕТ МЕСТА В РЮКЗАКЕ");
    }
  }
}

TEST_F(PickUpTest, StacksOfTheKindAreToppedUpFirstInListOrder) {
  struct Case {
    const char* name;
    std::vector<int> stacks;  // bullet stacks already placed (MaxStackSize 30)
    int pickUp;
    std::vector<int> after;  // every stack's count afterwards, new ones last
  };
  // In the second case 5 of the 8 fill the 25 and 2 fill the 28, which leaves 1 for a new element.
  // The limit of 30 holds for topping up, not for a new element: 45 with no open stack stay
  // together.
  const Case cases[] = {
      {"25 + 10", {25}, 10, {30, 5}},
      {"25 and 28 + 8", {25, 28}, 8, {30, 30, 1}},
      {"25 and 28 + 7: merged whole, no new element", {25, 28}, 7, {30, 30}},
      {"full stacks are passed by", {30}, 4, {30, 4}},
      {"an oversized box with no open stack is not split", {}, 45, {45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBag(4, 3);
    for (size_t i = 0; i < c.stacks.size(); ++i) Put("Main", "bullet", {float(i), 0}, c.stacks[i]);
    eng::GameObject* box = World("bullet");
    box->GetComponent<game::Bullet>()->CountBullet = c.pickUp;
    eng::LogCapture log;
    ASSERT_TRUE(Grid("Main")->addInFirstSpace(Item("bullet"), box));
    std::vector<int> counts;
    for (TetrisItemSlot* p : Grid("Main")->Items()) counts.push_back(p->CountInSlot);
    EXPECT_EQ(counts, c.after);
    // The line is expected only when the list grew: {25} becoming {30, 5} must log a count of 2,
    // while a box that merges whole must not log it.
    EXPECT_EQ(log.Contains("COunt: " + std::to_string(c.after.size())), c.after.size() > c.stacks.size())
        << "the line names the grid's items after a new one";
    // The count is written to the definition object itself, which Item returns here again, so it
    // stays there after the pick-up.
    EXPECT_EQ(Item("bullet")->currentStackSize, c.pickUp) << "the box's count becomes the kind's pick-up size";
  }
}

TEST_F(PickUpTest, WhatAPickUpBringsFollowsTheWorldItemsTag) {
  LoadBag(6, 4);
  // setUp changes the world item before it is taken, because the grid reads the count or filling
  // at that moment. Reading back() is right here only because each call uses a kind not yet in the
  // grid, so no pick-up merges into an older stack.
  auto take = [&](const char* kind, auto setUp) {
    eng::GameObject* w = World(kind);
    setUp(*w);
    EXPECT_TRUE(Grid("Main")->addInFirstSpace(w->GetComponent<game::collectable>()->itemTetris.Get(), w)) << kind;
    TetrisItemSlot* p = Grid("Main")->itensInBag.back().Get();
    EXPECT_EQ(p->gameObject()->tag, w->tag) << "the placed item keeps the world item's tag";
    return p;
  };
  EXPECT_EQ(take("bullet", [](eng::GameObject& w) { w.GetComponent<game::Bullet>()->CountBullet = 17; })->CountInSlot, 17);
  EXPECT_EQ(take("torpedo", [](eng::GameObject& w) { w.GetComponent<game::Torpedo>()->CountBullet = 3; })->CountInSlot, 3);
  EXPECT_EQ(take("etorpedo", [](eng::GameObject& w) { w.GetComponent<game::ETorpedo>()->CountBullet = 2; })->CountInSlot, 2);
  TetrisItemSlot* barrel = take("fuel", [](eng::GameObject& w) { w.GetComponent<game::Fuel>()->Filling = 37.5f; });
  EXPECT_EQ(barrel->Filling, 37.5f) << "a barrel keeps the filling it had in the sea";
  EXPECT_EQ(take("buoy", [](eng::GameObject&) {})->Filling, 100) << "a buoy enters full";
  TetrisItemSlot* pot = take("brown_pot", [](eng::GameObject&) {});
  EXPECT_EQ(pot->CountInSlot, 1) << "other kinds bring their definition's pick-up size";
  Frames(1);
  EXPECT_EQ(Grid("Main")->Items().size(), 6u);
  for (TetrisItemSlot* p : Grid("Main")->Items()) {
    EXPECT_EQ(p->size, eng::Vec2(90, 90));
    EXPECT_EQ(p->GetComponent<eng::RectTransform>()->anchoredPosition,
              eng::Vec2(p->startPosition.x * 90, -p->startPosition.y * 90));
    EXPECT_EQ(p->ID.size(), 32u);
  }
}

TEST_F(PickUpTest, MissionStepsAreDoneOrShownOnlyByANewPlacedItem) {
  struct Case {
    game::TypeOfAction action;
    int openStack;  // a bullet stack already there; a pick-up of 5 merges whole into 25
    int done, shown;
    bool deactivated;
  };
  // The last row is a Take step whose box merges: 25 + 5 = 30 fills the open stack exactly, no
  // element is made, and the step is neither done nor shown. With a new element, Take completes
  // the step, Deliver shows its target and Kill does neither.
  const Case cases[] = {
      {game::TypeOfAction::Take, 0, 1, 0, true},
      {game::TypeOfAction::Deliver, 0, 0, 1, false},
      {game::TypeOfAction::Kill, 0, 0, 0, false},
      {game::TypeOfAction::Take, 25, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action) * 100 + c.openStack);
    // The handlers below capture this pass's local counters by reference, so those of the previous
    // pass must be gone before another event is published.
    eng::EventBus::Reset();
    LoadBag(4, 3);
    int done = 0, shown = 0;
    eng::EventBus::Subscribe("OnDeactivateActiveOBJ", [&](eng::GameEvent& e) { done += e.GetBool("gameItems"); });
    eng::EventBus::Subscribe("OnShowMissionTarget", [&](eng::GameEvent&) { ++shown; });
    if (c.openStack) Put("Main", "bullet", {0, 0}, c.openStack);
    game::ActionObject step(nullptr, c.action);
    eng::GameObject* box = World("bullet");
    box->GetComponent<game::Bullet>()->CountBullet = 5;
    ASSERT_TRUE(Grid("Main")->addInFirstSpace(Item("bullet"), box, eng::RecordRef<game::ActionObject>(&step)));
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(step.Deactivate, c.deactivated);
    // After a merge the last element is the old stack, put there without a step, so only a new
    // element is asked for it.
    if (!c.openStack) {
      EXPECT_EQ(Grid("Main")->itensInBag.back()->missionOBJ.Get(), &step);
    }
  }
}

}  // namespace

namespace {

// World items the generator made carry their cell link, and with it their mission step.
class CellLinkTest : public BagTest {
 protected:
  void SetUp() override {
    BagTest::SetUp();
    WriteAsset("templates/items/linked_buoy.json",
               R"({"template": "templates/items/buoy.json", "components": [{"type": "MonstrCellManager"}]})");
  }
};

TEST_F(CellLinkTest, ATakenItemLeavesThroughItsCellLinkAndDoesItsTakeStep) {
  LoadBag(4, 3);
  int done = 0, failed = 0;
  eng::EventBus::Subscribe("OnDeactivateActiveOBJ", [&](eng::GameEvent&) { ++done; }, 100, Grid("Main"));
  eng::EventBus::Subscribe("OnMissionFailed", [&](eng::GameEvent&) { ++failed; }, 100, Grid("Main"));
  eng::Ref<eng::GameObject> buoy = World("linked_buoy");
  // The buoy is the step's own work piece, so removing it could be taken for its loss; the zero
  // count of OnMissionFailed below rules that out.
  game::ActionObject step(buoy.Get(), game::TypeOfAction::Take);
  auto* cell = buoy->GetComponent<game::MonstrCellManager>();
  cell->missionOBJ = eng::RecordRef<game::ActionObject>(&step);
  // No step is passed here, so the one found on the placed item must have come through the cell
  // link set just before.
  buoy->GetComponent<game::collectable>()->AddInInventary();
  Frames(1);
  EXPECT_FALSE(buoy) << "removed by its cell link";
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(step.Deactivate);
  EXPECT_EQ(failed, 0) << "taking a mission object is not losing it";
  ASSERT_EQ(Grid("Main")->Items().size(), 1u);
  EXPECT_EQ(Grid("Main")->FirstItem()->missionOBJ.Get(), &step) << "the step goes into the grid with the item";
}

// A mission item arriving opens the inventory screen that the dialogue manager names, so
// the player sees it in the grid; other pick-ups leave the screen as it was.
TEST_F(CellLinkTest, AMissionItemWithItsWorkPieceOpensTheDialogueManagersInventory) {
  // The bag scene already holds a Functionalities on its Screen object, so this second one, named
  // by the manager's Inventary, shows that the manager decides which screen opens. Its start and
  // final positions tell closed (0, -2000) from open (0, 0).
  const scene_json::Json screen = R"([
    {"id": "screen", "name": "BagScreen", "components": [{"type": "RectTransform"},
      {"type": "Functionalities", "inventoryTab": "screen/Panel", "mode_game": "hud",
       "startPos": [0, -2000], "finalPos": [0, 0]}],
     "children": [{"name": "Panel", "components": [{"type": "RectTransform"}]}]},
    {"id": "hud", "name": "Hud"}])"_json;
  const scene_json::Json manager =
      R"({"name": "Dialogue", "tag": "UI_Manager", "components": [{"type": "UI_Manager", "Inventary": "screen"}]})"_json;
  struct Case {
    const char* name;
    bool manager, step, workPiece;
    bool opened;
  };
  // The screen opens only when three things meet: a dialogue manager in the scene, a step on the
  // item and a work piece in that step. The other three rows each lack at least one of them.
  const Case cases[] = {
      {"a Take step's item", true, true, true, true},
      {"a step without its work piece", true, true, false, false},
      {"an item of no step", true, false, false, false},
      {"no dialogue manager", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBag(4, 3, c.manager ? scene_json::Objects({screen, manager}) : screen);
    int opened = 0;
    // Showing is false when the screen opens, so the flag is negated to count openings; an event
    // with true adds 0.
    eng::EventBus::Subscribe("OnShowWorkMenuBase", [&](eng::GameEvent& e) { opened += !e.GetBool("Showing"); }, 100,
                             Grid("Main"));
    eng::Ref<eng::GameObject> buoy = World("linked_buoy");
    game::ActionObject step(c.workPiece ? buoy.Get() : nullptr, game::TypeOfAction::Take);
    if (c.step) buoy->GetComponent<game::MonstrCellManager>()->missionOBJ = eng::RecordRef<game::ActionObject>(&step);
    buoy->GetComponent<game::collectable>()->AddInInventary();
    Frames(1);
    EXPECT_FALSE(buoy) << "taken either way";
    EXPECT_EQ(opened, c.opened ? 1 : 0);
    EXPECT_EQ(scene().Find("Hud") == nullptr, c.opened) << "the dive's HUD gives way to the screen";
    EXPECT_EQ(scene().Find("BagScreen/Panel")->GetComponent<eng::RectTransform>()->anchoredPosition,
              c.opened ? eng::Vec2(0, 0) : eng::Vec2(0, -2000));
  }
}

}  // namespace
