/*
 * Loads JSON scenes that hold a MovingGrid and checks which nodes it blocks, how it follows a
 * target, and how it answers bad settings. The fixture loads its scene before each test and keeps
 * the grid that MovingGrid::Current() then gives. The tests on blocking and following move or
 * destroy objects, run a frame, and read the graph through Blocked. Colliders are centred on nodes
 * or node borders, so the expected nodes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data/data_error.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_search.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// A 20 x 20 grid of 1-unit nodes over [-10, 10] on both axes. Walls stand on layer 9;
// a trigger on 9 and a solid box on layer 0 must not block.
const char* kScene = R"({"objects": [
  {"name": "Grid", "components": [{"type": "MovingGrid", "width": 20, "depth": 20, "nodeSize": 1,
    "obstacleLayers": [9], "recenterFraction": 0.1}]},
  {"name": "Wall", "layer": 9, "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 12]}]},
  {"name": "FarWall", "layer": 9, "position": [15.5, 2.5], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
  {"name": "Sensor", "layer": 9, "position": [-5.5, -5.5],
   "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]},
  {"name": "Crate", "position": [-5.5, 5.5], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
  {"name": "Sub", "position": [0, 0]}
]})";

class MovingGrids : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteAsset("scenes/Grid.json", kScene);
    engine().LoadSceneNow("Grid");
    grid = MovingGrid::Current();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->gameObject()->name, "Grid");
  }
  // A point off the grid fails the test by itself and returns false, so an expected false cannot
  // pass unnoticed because the point missed the grid.
  bool Blocked(Vec2 world) {
    std::optional<GridPoint> n = grid->Graph().NodeAt(world);
    EXPECT_TRUE(n.has_value()) << "(" << world.x << ", " << world.y << ") is off the grid";
    return n && !grid->Graph().IsWalkable(*n);
  }

  MovingGrid* grid = nullptr;
};

TEST_F(MovingGrids, ScansSolidCollidersOnItsLayersAndRoutesAroundThem) {
  Frames(1);
  // The wall is 12 high about y = 0, so it fills the twelve nodes centred from -5.5 to 5.5; the
  // node at 6.5 only touches its end.
  for (float y = -5.5f; y <= 5.5f; y += 1) EXPECT_TRUE(Blocked({0.5f, y})) << y;
  EXPECT_FALSE(Blocked({0.5f, 6.5f}));
  EXPECT_FALSE(Blocked({-0.5f, 0})) << "a node touching the wall's side stays free";
  EXPECT_FALSE(Blocked({1.5f, 0}));
  EXPECT_FALSE(Blocked({-5.5f, -5.5f})) << "triggers do not block";
  EXPECT_FALSE(Blocked({-5.5f, 5.5f})) << "layer 0 is not an obstacle layer here";

  PathSearch search;
  PathResult path = search.Find(grid->Graph(), PathRequest{{-4, 0}, {4, 0}});
  ASSERT_TRUE(path.found);
  float highest = 0;
  for (Vec2 p : path.points) highest = std::max(highest, std::fabs(p.y));
  EXPECT_GT(highest, 6) << "the path goes round an end of the wall";

  // Gone from the world, the wall stays on the grid until a rescan.
  Destroy(scene().Find("Wall"));
  Frames(1);
  EXPECT_TRUE(Blocked({0.5f, 0}));
  std::uint32_t before = grid->Revision();
  grid->Rescan();
  EXPECT_FALSE(Blocked({0.5f, 0}));
  EXPECT_NE(grid->Revision(), before);
}

TEST_F(MovingGrids, FollowsItsTargetByWholeNodesAndKeepsWallsInWorldPlaces) {
  Frames(1);
  GameObject* sub = scene().Find("Sub");
  grid->target = sub->transform();
  // With 20 nodes of 1 unit and a recenterFraction of 0.1, the target may stray 2 units before the
  // grid moves; 1.5 is within that.
  sub->transform()->SetPosition({1.5f, 0.3f, 0});
  Frames(1);
  EXPECT_EQ(grid->Graph().Centre(), (Vec2{0, 0})) << "within a tenth of the grid it stays";

  // 8.3 is beyond the 2 units, so the grid moves, but by whole nodes: (8.3, 0.4) gives the centre
  // (8, 0), and x now runs from -2 to 18. Node borders stay on the same world lines, so the wall
  // still fills exactly one column.
  sub->transform()->SetPosition({8.3f, 0.4f, 0});
  Frames(1);
  EXPECT_EQ(grid->Graph().Centre(), (Vec2{8, 0}));
  EXPECT_EQ(grid->Graph().Min(), (Vec2{-2, -10}));
  for (float y = -5.5f; y <= 5.5f; y += 1) EXPECT_TRUE(Blocked({0.5f, y})) << "the wall stays where it stands";
  EXPECT_FALSE(Blocked({-0.5f, 0}));
  EXPECT_TRUE(Blocked({15.5f, 2.5f})) << "a node that came in was scanned";
  EXPECT_FALSE(Blocked({15.5f, 1.5f}));

  // Far away and back: the whole grid is scanned afresh, and the wall is found again.
  sub->transform()->SetPosition({200, -50, 0});
  Frames(1);
  EXPECT_EQ(grid->Graph().Centre(), (Vec2{200, -50}));
  sub->transform()->SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Blocked({0.5f, 0}));
  EXPECT_FALSE(Blocked({-0.5f, 0}));

  grid->gameObject()->SetActive(false);
  EXPECT_EQ(MovingGrid::Current(), nullptr) << "an inactive grid serves no agent";
}

TEST_F(MovingGrids, BadObstacleLayersNameThePlace) {
  struct Case {
    const char* layers;
    const char* expected;
  };
  const Case cases[] = {
      {"9", "an array of layer names and layer numbers"},
      {"[\"Default\", 40]", "a layer number from 0 to 31"},
      {"[\"Nowhere\"]", "'Nowhere' is none"},
      {"[true]", "a layer name or a layer number"},
  };
  for (const Case& c : cases) {
    WriteJson("scenes/Bad.json", scene_json::Scene(scene_json::WithComponent(
                                     R"({"components": [{"type": "MovingGrid"}]})"_json, "MovingGrid",
                                     {{"obstacleLayers", scene_json::Json::parse(c.layers)}})));
    // Caught by hand, not with EXPECT_THROW, because the text matters: it must give the path to
    // the field as well as the reason.
    try {
      engine().LoadSceneNow("Bad");
      ADD_FAILURE() << c.layers << " was taken";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("/objects/0/components/0/obstacleLayers"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace

TEST_F(MovingGrids, AGridTooBigToCountIsRefusedWithAnError) {
  WriteAsset("scenes/Huge.json", R"({"objects": [
    {"name": "Grid", "components": [{"type": "MovingGrid", "width": 60000, "depth": 60000}]}]})");
  LogCapture log;
  engine().LoadSceneNow("Huge");
  MovingGrid* huge = MovingGrid::Current();
  ASSERT_NE(huge, nullptr);
  // 60000 x 60000 is 3.6 billion, above the 2147483647 a 32-bit int can hold. The grid still comes
  // up, with 50 x 50 nodes in place of the size asked for.
  EXPECT_EQ(huge->Graph().NodeCount(), 50 * 50);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Grid': 60000 x 60000 nodes is more than a grid may have"), 1);
}
