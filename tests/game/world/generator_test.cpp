/*
 * Tests the arithmetic that turns points into cell centres and numeric IDs, and then the generator
 * that fills the cells around the submarine from a table. Most generator tests load a small sea
 * with LoadSea, let one frame make the first rebuild, and cause further rebuilds by moving the
 * submarine to another cell. They then compare the names of the objects that exist, the state of
 * the table's cells and the captured log. Cells are 10 units wide, and one is in reach at most two
 * steps from the submarine's cell, corners excluded.
 */
#include "engine/data/type_registry.h"
#include "game/world/generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "game/world/cell_grid.h"
#include "world/world_fixture.h"

namespace {

using game::cell_grid::CoordToCell;
using game::cell_grid::IndexId;
using game::cell_grid::ProbeId;

// With cells of 10, 23 lies between 20 and 30 and gives 25, while 20 is itself a boundary and
// comes back unchanged.
TEST(CellGrid, CentreOfAPointAndOnABoundaryTheBoundary) {
  struct Case {
    float p, centre;
  };
  for (Case c : {Case{23, 25}, {-7, -5}, {20, 20}, {0, 0}, {-20, -20}, {-0.5f, -5}, {9.99f, 5}, {-45, -45}})
    EXPECT_EQ(CoordToCell({c.p, c.p, 0}, 10).x, c.centre) << c.p;
}

// Each coordinate gives a sign digit, 1 for zero or more and 2 for negative, followed by ten times
// its size, rounded. The point (23, -7) has the centre (25, -5), so its ID is 1, 250, 2, 50 run
// together: 1250250.
TEST(CellGrid, IdsWriteTheirDigitGroupsOneAfterTheOther) {
  EXPECT_EQ(ProbeId(CoordToCell({23, -7, 0}, 10).xy()), 1'250'2'50);
  EXPECT_EQ(ProbeId(CoordToCell({-3, -45, 0}, 10).xy()), 2'50'2'450);
  EXPECT_EQ(IndexId(3, 4), 1'30'1'40);
  EXPECT_EQ(IndexId(-3, 0), 2'30'1'0);
  // Ten times 0.25 and 0.75 are 2.5 and 7.5, which go to the even numbers 2 and 8.
  EXPECT_EQ(ProbeId({0.25f, 0.75f}), 1'2'1'8) << "halves to the even neighbour";
  EXPECT_EQ(ProbeId({-0.25f, -1.25f}), 2'2'2'12);
  EXPECT_NE(ProbeId({20, -10}), ProbeId({25, -5})) << "a boundary point is not the cell inside";
  // The largest group has seven digits. A coordinate of 1000000 would need eight, and the result
  // is then 0 instead of an ID.
  EXPECT_EQ(ProbeId({999'999.9f, -999'999.9f}), 1'9999999'2'9999999);
  EXPECT_EQ(ProbeId({1'000'000, 0}), 0) << "eight digits do not make an ID";
  EXPECT_EQ(game::CellGameArea(eng::Vec3{23, -7, 0}, 10).ID, 1'250'2'50);
  // Row numbers grow downwards: column 3 has its centre at x = 35, but row 4 at y = -45.
  EXPECT_EQ(game::CellGameArea(std::array<int, 2>{3, 4}, 10, 2).Coordinate, (eng::Vec2{35, -45}));
}

// The ID read, as the rule says, from the pieces written out as text: for centres of
// every size and sign, halves and near-halves included.
TEST(CellGrid, IdsMatchTheirDigitTextForCentresOfEverySize) {
  // Builds the expected ID by joining text, a separate route to the same number. The default
  // rounding mode of nearbyint sends halves to the even neighbour, as ProbeId must.
  auto text = [](eng::Vec2 c) {
    auto group = [](float v) { return std::to_string(static_cast<long long>(std::fabs(std::nearbyint(10.0f * v)))); };
    return std::stoll((c.x >= 0 ? "1" : "2") + group(c.x) + (c.y >= 0 ? "1" : "2") + group(c.y));
  };
  // The fixed seed gives the same points on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    // Scales run from 1 to 100000, so ten times a coordinate stays within seven digits and the
    // zero result for oversized centres does not come into play.
    const float scale = std::pow(10.0f, static_cast<float>(i % 6));
    const eng::Vec2 c{unit(random) * scale, unit(random) * scale};
    // Moves the point to the middle between two tenths, as near as a float allows, where rounding
    // errors would show first.
    const eng::Vec2 half{std::round(c.x * 10) / 10 + 0.05f, std::round(c.y * 10) / 10 - 0.05f};
    for (eng::Vec2 p : {c, half}) ASSERT_EQ(ProbeId(p), text(p)) << p.x << ", " << p.y;
  }
}

class GeneratorTest : public WorldTest {};

// The block is 5 by 5 cells, and without its four corners 21 remain. The vectors are compared in
// order, so a changed walk fails even if it covers the same cells.
TEST_F(GeneratorTest, TheProbeAreaIsTheBlockAroundTheCellWithoutCornersInWalkOrder) {
  LoadSea({}, {5, -5});
  generator->Circle2D({0, 0, 0}, 2, 10);
  const std::vector<std::pair<int, int>> expected = {
      {0, 2},  {0, 0},   {0, 1},  {0, -1}, {0, -2}, {1, 2},   {1, 0},  {-1, 0}, {1, 1},   {-1, 1}, {-1, -1},
      {1, -1}, {-1, 2},  {-1, -2}, {1, -2}, {2, 1}, {-2, 1}, {-2, -1}, {2, -1}, {2, 0},  {-2, 0}};
  std::vector<std::pair<int, int>> probed;
  // Dividing by the cell size turns the coordinates into steps from the centre. The probe area is
  // a static member, so it is read from the class and not from this generator.
  for (const game::CellGameArea& p : game::Generator::probeArea)
    probed.emplace_back(static_cast<int>(p.Coordinate.x / 10), static_cast<int>(p.Coordinate.y / 10));
  EXPECT_EQ(probed, expected);
}

TEST_F(GeneratorTest, OnlyAChangeOfCellRebuilds) {
  LoadSea({Cell({5, -5}, {Obj(kThing, {4, -4})})}, {3, -3});
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"MoveProbeArea"});
  EXPECT_EQ(Made(), std::vector<std::string>{"Thing"});
  EXPECT_EQ(scene().Find("Thing")->transform()->angle(), 90) << "every copy is turned a quarter about z";
  EXPECT_EQ(scene().Find("Thing")->transform()->position(), (eng::Vec3{4, -4, 0}));
  // All three points lie between 0 and 10 in x and between -10 and 0 in y, the cell the dive began
  // in. Moving x to 15 afterwards enters the next one.
  for (eng::Vec2 p : {eng::Vec2{9, -1}, {1, -9}, {5, -5}}) MoveSub(p);
  EXPECT_EQ(events.size(), 1u) << "still in the same cell";
  MoveSub({15, -5});
  EXPECT_EQ(events.size(), 2u);
}

// Each case: the cells, then the rebuilds (submarine positions), then what exists.
TEST_F(GeneratorTest, PopulationRules) {
  // With MaxRegenerate 0 the object is used up before its first copy.
  const scene_json::Json exhausted = Obj(kBare, {6, -6}, R"({"MaxRegenerate": 0})"_json);
  struct Case {
    const char* what;
    std::vector<scene_json::Json> cells;
    std::vector<eng::Vec2> path;
    std::vector<std::string> made;
    bool dirty;
  };
  // A submarine at 55 is five steps from the cell at 5, so that cell leaves the area and is
  // entered anew on return. At 15 it is one step away and is simply probed again. Bare has no
  // MonstrCellManager, and its copies outlast the cell's leaving: three visits with a limit of 2
  // end with two of them.
  const Case cases[] = {
      {"an empty cell is dirty at its first probe", {Cell({5, -5}, {})}, {{5, -5}}, {}, true},
      {"counted objects are created MaxRegenerate times",
       {Cell({5, -5}, {Obj(kBare, {4, -4}, R"({"MaxRegenerate": 2})"_json)})},
       {{5, -5}, {55, -5}, {5, -5}, {55, -5}, {5, -5}},
       {"Bare", "Bare"},
       false},
      {"an exhausted first object creates nothing and keeps the cell clean", {Cell({5, -5}, {exhausted})},
       {{5, -5}, {15, -5}, {5, -5}}, {}, false},
      {"a regenerable object before an exhausted one is copied at every probing rebuild",
       {Cell({5, -5}, {Obj(kThing, {4, -4}, R"({"Regenerateble": true})"_json), exhausted})},
       {{5, -5}, {15, -5}, {5, -5}},
       {"Thing", "Thing", "Thing"},
       false},
      {"a cell out of the area is not populated", {Cell({45, -5}, {Obj(kBare, {44, -4})})}, {{5, -5}}, {}, false},
      {"only the first of two cells with one ID", {Cell({5, -5}, {Obj(kThing, {4, -4})}), Cell({5, -5}, {Obj(kBare, {4, -4})})},
       {{5, -5}}, {"Thing"}, true},
  };
  for (const Case& c : cases) {
    LoadSea(c.cells, c.path.front());
    // The first position is where LoadSea puts the submarine, and its rebuild comes with this
    // frame. The later positions each get theirs through MoveSub.
    Frames(1);
    for (size_t i = 1; i < c.path.size(); ++i) MoveSub(c.path[i]);
    EXPECT_EQ(Made(), c.made) << c.what;
    EXPECT_EQ(CellAt(0).Dirt, c.dirty) << c.what;
  }
}

// A dive begun in waters where the table makes nothing has no one to tell of its
// rebuilds: they warn of nothing, and the first object made hears the next one.
TEST_F(GeneratorTest, RebuildsBeforeAnythingIsMadeWarnOfNoUnheardEvent) {
  // The test is about listeners that the sea itself brings, so the shared bus is reset before the
  // sea is loaded.
  eng::EventBus::Reset();
  eng::EventBus::LoadDefinitions();
  LoadSea({Cell({5, -5}, {}), Cell({45, -5}, {Obj(kThing, {44, -4})})}, {5, -5});
  eng::LogCapture log;
  Frames(1);
  // From 15 the cell at 45 is three steps away and still out of reach. From 35 it is one step away
  // and gets populated.
  MoveSub({15, -5});
  EXPECT_TRUE(Made().empty());
  MoveSub({35, -5});
  EXPECT_EQ(Made(), std::vector<std::string>{"Thing"});
  MoveSub({5, -5});
  Frames(1);
  EXPECT_TRUE(Made().empty()) << "the object heard that its cell left the probe area";
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "has no subscribers"), 0);
}

TEST_F(GeneratorTest, AnEmptyCellGoesToTheActiveCellsAtItsFirstProbe) {
  LoadSea({Cell({5, -5}, {})}, {5, -5});
  Frames(1);
  ASSERT_EQ(generator->ActiveCell.size(), 1u);
  // Addresses are compared because the list must refer to the table's own cell and not to a copy.
  EXPECT_EQ(generator->ActiveCell[0].Get(), &CellAt(0));
}

// Bare comes first in the cell, so the pass stops before Thing is made. The copy of Bare is not
// taken back.
TEST_F(GeneratorTest, ATemplateWithoutCellManagerIsReportedAndEndsThePass) {
  eng::LogCapture log;
  LoadSea({Cell({5, -5}, {Obj(kBare, {4, -4}), Obj(kThing, {6, -6})})}, {5, -5});
  Frames(1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Добавь Component<MonstrCellManager> к Bare"), 1);
  EXPECT_EQ(Made(), std::vector<std::string>{"Bare"});
  EXPECT_EQ(CellAt(0).CreateMonster.size(), 1u) << "the copy stays registered";
  EXPECT_FALSE(CellAt(0).Dirt);
}

TEST_F(GeneratorTest, DormantStoryCellsWaitForTheirUnlock) {
  LoadSea({Cell({5, -5}, {Obj(kThing, {4, -4})}, R"({"HaveStoryObject": true})"_json)}, {5, -5});
  Frames(1);
  EXPECT_TRUE(Made().empty());
  EXPECT_TRUE(CellAt(0).CellisActive) << "the status pass still marks it";
  // The flag is read by a rebuild, so the submarine moves one cell on, which keeps cell 0 in
  // reach.
  CellAt(0).CanShowStoryObject = true;
  MoveSub({15, -5});
  EXPECT_EQ(Made(), std::vector<std::string>{"Thing"});
}

TEST_F(GeneratorTest, StoryObjectsAreMadeOnceAndOnlyWhileTheirStepIsOpen) {
  const scene_json::Json story = Obj(kThing, {4, -4}, R"({"StoryObject": true, "Chamber": 0, "Mission": 0, "ActiveOBJ": 0})"_json);
  const scene_json::Json after = Obj(kThing, {6, -6}, R"({"Regenerateble": true})"_json);
  LoadSea({Cell({5, -5}, {story, after})}, {45, -5}, R"({"WhatToDo": "Take"})"_json);
  // The dive starts four steps from the cell, which leaves time to close the step before the first
  // probe.
  Step(0).Deactivate = true;
  MoveSub({5, -5});
  EXPECT_TRUE(Made().empty()) << "a done step ends the pass before the objects after it";

  LoadSea({Cell({5, -5}, {story, after})}, {5, -5}, R"({"WhatToDo": "Kill"})"_json);
  Frames(1);
  EXPECT_EQ(Made(), (std::vector<std::string>{"Thing", "Thing"}));
  eng::GameObject* thing = CellAt(0).CreateMonster[0].Get();
  auto* link = thing->GetComponent<game::MonstrCellManager>();
  // The link runs both ways: the step knows its object as WorkPiece, and the object's manager
  // knows the step.
  EXPECT_EQ(Step(0).WorkPiece.Get(), thing);
  EXPECT_EQ(link->missionOBJ.Get(), &Step(0));
  EXPECT_TRUE(link->StoryOBJ);
  MoveSub({55, -5});
  EXPECT_EQ(Made(), std::vector<std::string>{"Thing"}) << "only the story object stays when the area leaves";
  link->destroy();
  Frames(1);
  EXPECT_TRUE(Made().empty());
  EXPECT_FALSE(CellAt(0).Dirt) << "clean again";
  // With the step open again, a done step cannot be the reason that nothing appears. What remains
  // is that the story object was already made once.
  Step(0).Deactivate = false;
  MoveSub({5, -5});
  EXPECT_TRUE(Made().empty()) << "made once while the table is loaded: it ends the pass";
}

// The exhausted Bare behind it keeps the cell clean, so the second rebuild copies Thing again. The
// step must then follow the new copy while the first still exists.
TEST_F(GeneratorTest, TheLatestCopyOfALinkedRegenerableObjectIsTheWorkPiece) {
  LoadSea({Cell({5, -5}, {Obj(kThing, {4, -4}, R"({"Regenerateble": true, "Chamber": 0, "Mission": 0, "ActiveOBJ": 1})"_json),
                          Obj(kBare, {6, -6}, R"({"MaxRegenerate": 0})"_json)})},
          {5, -5}, R"([{"WhatToDo": "Take"}, {"WhatToDo": "Kill"}])"_json);
  Frames(1);
  eng::Ref<eng::GameObject> first(scene().Find("Thing"));
  MoveSub({15, -5});
  ASSERT_EQ(Made().size(), 2u);
  eng::GameObject* latest = CellAt(0).CreateMonster.back().Get();
  EXPECT_NE(latest, first.Get());
  EXPECT_EQ(Step(1).WorkPiece.Get(), latest);
  EXPECT_EQ(Step(1).myPosOBJ, 1);
  EXPECT_EQ(Step(1).myPosMIS, 0);
  EXPECT_EQ(Step(1).myPosCHA, 0);
}

// No step is passed to LoadSea here. Unlike a done step, a missing manager does not end the pass:
// Bare, after the story object, is made at both rebuilds.
TEST_F(GeneratorTest, WithoutAMissionManagerStoryObjectsAreSkippedAndThatIsLoggedOnce) {
  eng::LogCapture log;
  LoadSea({Cell({5, -5}, {Obj(kThing, {4, -4}, R"({"StoryObject": true, "Chamber": 0, "Mission": 0, "ActiveOBJ": 0})"_json),
                          Obj(kBare, {6, -6}, R"({"Regenerateble": true})"_json)})},
          {5, -5});
  Frames(1);
  MoveSub({15, -5});
  EXPECT_EQ(Made(), (std::vector<std::string>{"Bare", "Bare"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no mission manager"), 1);
}

// The mission has one step, so index 3 designates none. The object is still made, but its
// missionOBJ stays empty.
TEST_F(GeneratorTest, StoryIndicesThatDesignateNoStepAreReportedWithTheirPlace) {
  eng::LogCapture log;
  LoadSea({Cell({5, -5}, {Obj(kThing, {4, -4}, R"({"Chamber": 0, "Mission": 0, "ActiveOBJ": 3})"_json)})}, {5, -5},
          R"({"WhatToDo": "Take"})"_json);
  Frames(1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "data/cells.json: /gameCell/0/monster/0/Chamber"), 1);
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_FALSE(scene().Find("Thing")->GetComponent<game::MonstrCellManager>()->missionOBJ);
}

TEST_F(GeneratorTest, BadTablesAreRefusedOrReportedAtLoad) {
  eng::LogCapture log;
  LoadSea({Cell({5, -5}, {}), Cell({5, -5}, {})}, {5, -5});
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "data/cells.json: /gameCell/1/ID: the cell ID 150250 is also that of cell 0"), 1);
  struct Case {
    std::string cell, message;
  };
  // A centre at 1000005 would need the eight-digit group 10000050, for which there is no ID.
  const Case cases[] = {
      {R"({"Coordinate": [1000005, -5]})", "/gameCell/0/Coordinate: expected a cell centre below 1000000"},
      {R"({"monster": [{"Monster": "templates/t/none.json"}]})", "/gameCell/0/monster/0/Monster"},
      {R"({"ID": "12"})", "/gameCell/0/ID: expected an integer"},
      {R"({"CreateMonster": []})", "/gameCell/0/CreateMonster: expected a field read from data"},
  };
  for (const Case& c : cases) {
    // All cases use the same path, so what was loaded before must be forgotten or the new text
    // might not be read.
    Forget();
    WriteJson("data/bad.json", {{"type", "GameCell"}, {"gameCell", scene_json::Json::array({scene_json::Json::parse(c.cell)})}});
    try {
      eng::Assets::Load<game::GameCell>("data/bad.json");
      // Reached when the load did not throw, which means a bad table was accepted.
      ADD_FAILURE() << c.cell;
    } catch (const eng::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
