/*
 * Tests how objects made from the cell table live and go as the submarine moves, together with the
 * shoals that a spawner releases. Each test loads a small sea, moves the submarine with MoveSub or
 * calls destroy() on a link, then reads the cell's CreateMonster list, the event log and Made(). A
 * frame is run before a test checks that removed objects are gone from the scene.
 */
#include "game/world/monstr_cell_manager.h"

#include <gtest/gtest.h>

#include "game/world/camera_marker.h"
#include "engine/data/instantiate.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/world/random_spawner.h"
#include "world/world_fixture.h"

namespace {

// Cells are 10 units wide here, so distances from the cell at (5, -5) can be read off the
// submarine's x: 25 is two cells away, 35 is three.
class MonstrCells : public WorldTest {
 protected:
  // A cell at (5, -5) with three things, the submarine in it, populated.
  void LoadThree(const scene_json::Json& firstExtra = scene_json::Json::object(),
                 const scene_json::Json& steps = scene_json::Json::array(),
                 const scene_json::Json& extra = scene_json::Json::array()) {
    LoadSea({Cell({5, -5}, {Obj(kThing, {2, -2}, firstExtra), Obj(kThing, {5, -5}), Obj(kThing, {8, -8})})}, {5, -5},
            steps, extra);
    Frames(1);
    // Drops what loading logged, so a test can compare the whole list with what its own actions
    // cause.
    events.clear();
  }
  // The index is a place in the cell's current list. After a removal the same index can name
  // another object, so fetch the link again.
  game::MonstrCellManager* Link(int i) {
    return CellAt(0).CreateMonster[i].Get()->GetComponent<game::MonstrCellManager>();
  }
};

TEST_F(MonstrCells, ACellLeavingTheAreaTakesItsObjectsAndIsCleanAgain) {
  LoadThree();
  ASSERT_EQ(Made().size(), 3u);
  EXPECT_EQ(eng::EventBus::SubscriberCount("MoveProbeArea"), 4) << "three things and the fixture";
  MoveSub({25, -5});
  EXPECT_EQ(Made().size(), 3u) << "two cells away is still in range";
  MoveSub({35, -5});
  EXPECT_TRUE(CellAt(0).CreateMonster.empty());
  EXPECT_FALSE(CellAt(0).Dirt);
  EXPECT_FALSE(CellAt(0).CellisActive);
  // The cell's list is already empty right after the move; the objects themselves are looked for
  // only after a frame.
  Frames(1);
  EXPECT_TRUE(Made().empty());
  EXPECT_EQ(eng::EventBus::SubscriberCount("MoveProbeArea"), 1);
  MoveSub({5, -5});
  EXPECT_TRUE(Made().empty()) << "each thing was made once (MaxRegenerate 1)";
}

TEST_F(MonstrCells, KillingOneRenumbersTheOthersInCreationOrder) {
  LoadThree();
  // Held before the removal, because the indices shift: the object at 2 is expected at 1
  // afterwards, with MyPosition 1.
  eng::Ref<eng::GameObject> first(CellAt(0).CreateMonster[0].Get()), last(CellAt(0).CreateMonster[2].Get());
  Link(1)->destroy();
  ASSERT_EQ(CellAt(0).CreateMonster.size(), 2u);
  EXPECT_EQ(Link(0)->gameObject(), first.Get());
  EXPECT_EQ(Link(1)->gameObject(), last.Get());
  EXPECT_EQ(Link(0)->MyPosition, 0);
  EXPECT_EQ(Link(1)->MyPosition, 1);
  EXPECT_TRUE(CellAt(0).Dirt) << "the cell is still in the area";
  Frames(1);
  EXPECT_EQ(Made().size(), 2u);
}

TEST_F(MonstrCells, WhatTheLossOfAWorkPieceMeansForItsStep) {
  struct Case {
    scene_json::Json step;
    bool byArea;  // removed by the area moving away, else by a direct destroy()
    std::vector<std::string> events;
    // Expected Deactivate of step 0 afterwards. The Employ case starts with it already true, so
    // there it only has to stay true.
    bool done;
  };
  // The Russian text says roughly that the name was not passed, then that the object was
  // destroyed. It is compared exactly, so any change to the wording must be made here too.
  const std::string failed = "OnMissionFailed ХЗ имя то я не передал... / Объект уничтожен!";
  // Losing the piece completes a Kill step either way, fails Take, Deliver and GetThere, and is
  // silent for a finished Employ step and for LookAT.
  const Case cases[] = {
      {R"({"WhatToDo": "Kill"})"_json, false, {"OnDeactivateActiveOBJ true"}, true},
      {R"({"WhatToDo": "Kill"})"_json, true, {"MoveProbeArea", "OnDeactivateActiveOBJ true"}, true},
      {R"({"WhatToDo": "Take"})"_json, true, {"MoveProbeArea", failed}, false},
      {R"({"WhatToDo": "Deliver"})"_json, false, {failed}, false},
      {R"({"WhatToDo": "GetThere"})"_json, false, {failed}, false},
      {R"({"WhatToDo": "Employ", "Deactivate": true})"_json, true, {"MoveProbeArea"}, true},
      {R"({"WhatToDo": "LookAT"})"_json, true, {"MoveProbeArea"}, false},
  };
  for (const Case& c : cases) {
    // The three zeros tie only the first thing to step 0. A move of the area removes all three
    // things, yet just one report may appear.
    LoadThree(R"({"Chamber": 0, "Mission": 0, "ActiveOBJ": 0})"_json, c.step);
    if (c.byArea)
      MoveSub({45, -5});
    else
      Link(0)->destroy();
    EXPECT_EQ(events, c.events) << c.step;
    EXPECT_EQ(Step(0).Deactivate, c.done) << c.step;
  }
}

TEST_F(MonstrCells, APickedUpWorkPieceReportsNothing) {
  // A Take step is used because losing its piece otherwise reports a failure, as the table above
  // shows; silence here comes from the cleared missionOBJ.
  LoadThree(R"({"Chamber": 0, "Mission": 0, "ActiveOBJ": 0})"_json, R"({"WhatToDo": "Take"})"_json);
  game::MonstrCellManager* link = Link(0);
  link->missionOBJ = nullptr;  // what a collectable does before it goes
  link->destroy();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CellAt(0).CreateMonster.size(), 2u);
}

TEST_F(MonstrCells, AWorkPieceAlreadyGoneIsIgnored) {
  LoadThree(R"({"Chamber": 0, "Mission": 0, "ActiveOBJ": 0})"_json, R"({"WhatToDo": "Kill"})"_json);
  // Cuts the link from the step's side while the object keeps its own. Without this, the Kill step
  // would be completed.
  Step(0).WorkPiece = nullptr;
  Link(0)->destroy();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Step(0).Deactivate);
}

TEST_F(MonstrCells, AnObjectWithoutACellIgnoresTheAreaAndStillGoesThroughDestroy) {
  LoadSea({}, {5, -5});
  // Made directly and not through a cell, so no list holds it and moving the area 100 units away
  // must leave it alone.
  eng::Ref<eng::GameObject> loose(eng::InstantiatePath(kThing, {6, -6, 0}));
  MoveSub({105, -5});
  Frames(1);
  ASSERT_TRUE(loose);
  loose->GetComponent<game::MonstrCellManager>()->destroy();
  Frames(1);
  EXPECT_FALSE(loose);
}

TEST_F(MonstrCells, ACameraMarkerKeepsWhatIsInsideUntilItLeaves) {
  LoadThree(scene_json::Json::object(), scene_json::Json::array(), R"([
    {"name": "Marker", "position": [2, -2], "components": [{"type": "CameraMarker"},
     {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}]}])"_json);
  // The marker's box spans x 1 to 3 and y -3 to -1, around the first thing only. Frames must run
  // before the overlap shows in CanDestroy.
  Frames(2);
  eng::Ref<eng::GameObject> kept(CellAt(0).CreateMonster[0].Get());
  EXPECT_FALSE(Link(0)->CanDestroy);
  EXPECT_TRUE(Link(1)->CanDestroy);
  for (eng::Vec2 p : {eng::Vec2{45, -5}, {95, -5}, {145, -5}}) MoveSub(p);
  Frames(1);
  EXPECT_EQ(Made(), std::vector<std::string>{"Thing"});
  ASSERT_TRUE(kept);
  kept->transform()->SetPosition({20, -2, 0});
  Frames(3);
  EXPECT_TRUE(kept->GetComponent<game::MonstrCellManager>()->CanDestroy);
  EXPECT_TRUE(kept) << "leaving the marker removes nothing by itself";
  // CanDestroy only permits removal; it takes another move of the area to carry it out.
  MoveSub({155, -5});
  Frames(1);
  EXPECT_FALSE(kept) << "the next move finds its cell out of range";
}

TEST_F(MonstrCells, AShoalIsReleasedOneByOneAndRemovedWhenTheSubmarineLeaves) {
  LoadSea({}, {-50, -50}, scene_json::Json::array(), R"([
    {"id": "shoal", "name": "Shoal"},
    {"name": "Spawner", "position": [0, -50], "components": [{"type": "RandomSpawner", "ItemPrefab": "templates/t/bare.json",
     "ParentFish": "shoal", "MinSpawn": [-3, -52], "MaxSpawn": [3, -48], "CountFish": 5},
     {"type": "BoxCollider2D", "isTrigger": true, "size": [10, 10]}]}])"_json);
  // The spawner's trigger spans x -5 to 5, and the submarine needs a body and a collider to enter
  // it. Kinematic keeps forces from shifting it between moves.
  sub->AddComponent<eng::Rigidbody2D>()->bodyType = eng::BodyType::Kinematic;
  sub->AddComponent<eng::BoxCollider2D>();
  auto* spawner = scene().Find("Spawner")->GetComponent<game::RandomSpawner>();
  MoveSub({0, -50});
  Frames(1);
  ASSERT_EQ(spawner->CreatingFish.size(), 1u) << "the first at once";
  Frames(30);  // half a second
  ASSERT_EQ(spawner->CreatingFish.size(), 2u);
  for (const auto& fish : spawner->CreatingFish) {
    eng::Vec3 p = fish->transform()->position();
    EXPECT_TRUE(p.x >= -3 && p.x <= 3 && p.y >= -52 && p.y <= -48) << p.x << ", " << p.y;
    EXPECT_EQ(fish->transform()->parent(), scene().Find("Shoal")->transform());
  }
  MoveSub({-50, -50});
  Frames(1);
  EXPECT_TRUE(spawner->CreatingFish.empty());
  EXPECT_TRUE(Made().empty());
  // Four times the 30 frames within which the second fish came, so a release still running would
  // show.
  Frames(120);
  EXPECT_TRUE(Made().empty()) << "the release stopped";
  MoveSub({0, -50});
  Frames(1);
  EXPECT_EQ(spawner->CreatingFish.size(), 1u) << "a new entry, a new release";
}

TEST_F(MonstrCells, AShoalSpawnerMadeFromTheTableKnowsTheSubmarine) {
  WriteAsset("templates/t/shoal.json", R"({"name": "ShoalPoint", "components": [{"type": "MonstrCellManager"}],
    "children": [{"name": "Release", "components": [{"type": "RandomSpawner", "ItemPrefab": "templates/t/bare.json",
      "CountFish": 2}, {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]}]}]})");
  LoadSea({Cell({5, -5}, {Obj("templates/t/shoal.json", {5, -5})})}, {5, -5});
  Frames(1);
  ASSERT_EQ(CellAt(0).CreateMonster.size(), 1u);
  // The link sits on the template's root and the spawner on its child, hence the search through
  // children.
  auto* spawner = CellAt(0).CreateMonster[0]->GetComponentInChildren<game::RandomSpawner>();
  ASSERT_NE(spawner, nullptr);
  // The template sets no TargetPlayer, so the value must have been filled in when the copy was
  // made.
  EXPECT_EQ(spawner->TargetPlayer.Get(), sub->transform());
}

}  // namespace
