#include "game/world/path_rescan.h"

#include <gtest/gtest.h>

#include "engine/path/moving_grid.h"
#include "engine/path/path_agent.h"
#include "world/world_fixture.h"

namespace {

// The moving grid scans colliders only when asked: the rocks the generator makes and
// removes must be rescanned for the fish to see them.
class PathRescanTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    CopyAsset("templates/world/rock.json");
    CopyAsset("art/world/rock_large.svg");
  }
  // Whether the fish's path crosses the rock's box.
  static bool ThroughRock(const std::vector<eng::Vec2>& path) {
    for (size_t i = 1; i < path.size(); ++i)
      for (int k = 0; k <= 20; ++k) {
        const eng::Vec2 p = path[i - 1] + (path[i] - path[i - 1]) * (k / 20.0f);
        if (std::abs(p.x - 25) < 1.15f && std::abs(p.y + 5) < 0.7f) return true;
      }
    return false;
  }
};

TEST_F(PathRescanTest, AFishRoutesAroundAGeneratedRockAndThroughThePlaceOfARemovedOne) {
  LoadSea({Cell({25, -5}, {Obj("templates/world/rock.json", {25, -5})})}, {-15, -5}, scene_json::Json::array(), R"([
    {"name": "Grid", "position": [15, -5], "components": [{"type": "MovingGrid", "width": 40, "depth": 30,
     "obstacleLayers": [9]}]},
    {"name": "Fish", "position": [20, -5], "components": [{"type": "PathAgent", "maxSpeed": 0.001}]}])"_json);
  auto* fish = scene().Find("Fish")->GetComponent<eng::PathAgent>();
  fish->SetDestination({30, -5});
  Frames(2);
  ASSERT_TRUE(fish->hasPath());
  EXPECT_TRUE(ThroughRock(fish->pathPoints())) << "no rock yet: straight through its place";
  EXPECT_EQ(fish->pathPoints().size(), 2u);

  MoveSub({5, -5});  // the rock's cell comes into range
  ASSERT_TRUE(scene().Find("Rock"));
  Frames(2);
  ASSERT_TRUE(fish->hasPath());
  EXPECT_FALSE(ThroughRock(fish->pathPoints())) << "around the rock";
  EXPECT_GT(fish->pathPoints().size(), 2u);

  MoveSub({-25, -5});  // and out again: the rock goes
  Frames(2);
  EXPECT_FALSE(scene().Find("Rock"));
  ASSERT_TRUE(fish->hasPath());
  EXPECT_TRUE(ThroughRock(fish->pathPoints())) << "straight through where the rock stood";
  EXPECT_EQ(fish->pathPoints().size(), 2u);
}

}  // namespace
