/*
 * Runs whole scenes in which a fish with a PathAgent chases a bait through a MovingGrid, and
 * checks where it goes, when it gives up and when it searches again. Load builds the scene and
 * refreshes the fixture's pointers; the DestinationSetter hands the bait to the agent, and frames
 * then drive searching and moving. Tests change one thing, such as the target, a wall, the body or
 * a search limit, and let enough frames pass for the next repath and for braking. The crowd tests
 * at the end use scenes without a grid, where agents only push each other apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/type_registry.h"
#include "engine/path/destination_setter.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Moves its object at a steady velocity, frame by frame.
class Drift : public Component {
 public:
  Vec2 velocity;
  void Update() override { transform()->Translate(Vec3(velocity * Time::deltaTime())); }
};
// Registered so that scene JSON can name the type, as the bait's component list does.
SHEEP_COMPONENT(Drift, [](TypeBuilder<Drift>& t) { t.Field("velocity", &Drift::velocity); });

// A 30 x 30 grid over [-15, 15]; a wall on layer 9 across x = 0 from y = -6 to 6, and
// a pen of four walls around (8, -10) with nothing inside. The fish starts at (-6, 0).
// FISHBODY: the fish's components before its PathAgent; GRIDEXTRA: further grid fields.
scene_json::Json Scene(const scene_json::Json& fishBody, const scene_json::Json& gridExtra) {
  scene_json::Json scene = R"({"objects": [
    {"name": "Grid", "components": [{"type": "MovingGrid", "width": 30, "depth": 30, "obstacleLayers": [9]}]},
    {"name": "Wall", "layer": 9, "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 12]}]},
    {"name": "PenTop", "layer": 9, "position": [8, -7.5], "components": [{"type": "BoxCollider2D", "size": [6, 1]}]},
    {"name": "PenBottom", "layer": 9, "position": [8, -12.5], "components": [{"type": "BoxCollider2D", "size": [6, 1]}]},
    {"name": "PenLeft", "layer": 9, "position": [5.5, -10], "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
    {"name": "PenRight", "layer": 9, "position": [10.5, -10], "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
    {"id": "bait", "name": "Bait", "position": [6, 0], "components": [{"type": "Drift"}]},
    {"name": "Fish", "position": [-6, 0], "components": [
       {"type": "PathAgent", "maxSpeed": 4, "maxAcceleration": 12, "rotationSpeed": 720,
        "repathRate": 0.25, "enableRotation": true},
       {"type": "DestinationSetter", "target": "bait"}]}
  ]})"_json;
  scene["objects"][0] = scene_json::WithComponent(scene["objects"][0], "MovingGrid", gridExtra);
  // Takes the fish to be the last object in the list, as the grid is taken to be the first; an
  // object added after the fish would get the body instead.
  scene_json::Json& fish = scene["objects"].back()["components"];
  fish = scene_json::Objects({fishBody, fish});
  return scene;
}

class PathAgents : public EngineTest {
 protected:
  // The pointers below belong to the scene loaded last. Tests that load in a loop or relaunch must
  // come through here again before they use them.
  void Load(const scene_json::Json& fishBody = scene_json::Json::array(),
            const scene_json::Json& gridExtra = scene_json::Json::object()) {
    WriteJson("scenes/Chase.json", Scene(fishBody, gridExtra));
    engine().LoadSceneNow("Chase");
    fish = scene().Find("Fish");
    bait = scene().Find("Bait");
    agent = fish->GetComponent<PathAgent>();
    setter = fish->GetComponent<DestinationSetter>();
  }
  Vec2 FishAt() const { return fish->transform()->position().xy(); }
  Vec2 BaitAt() const { return bait->transform()->position().xy(); }
  // Runs SECONDS of frames; the fish must never stand inside the wall across x = 0.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      Vec2 p = FishAt();
      // The wall covers x from 0 to 1 and y from -6 to 6. Both comparisons are strict, so sliding
      // along its face is allowed. A failed ASSERT leaves only Run; the calling test goes on.
      ASSERT_FALSE(std::fabs(p.x - 0.5f) < 0.5f && std::fabs(p.y) < 6) << "inside the wall at " << p.x << ", " << p.y;
    }
  }
  void ExpectIdle() {
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->desiredVelocity(), (Vec2{0, 0}));
    // The position is taken after the velocity check and must hold for half a second, so callers
    // have to give the agent time to brake first.
    Vec2 at = FishAt();
    Frames(30);
    EXPECT_EQ(FishAt(), at) << "an idle agent stays put";
  }

  GameObject* fish = nullptr;
  GameObject* bait = nullptr;
  PathAgent* agent = nullptr;
  DestinationSetter* setter = nullptr;
};

TEST_F(PathAgents, ChasesAMovingTargetRoundAWallWithOrWithoutABody) {
  const scene_json::Json bodies[] = {
      scene_json::Json::array(),
      R"([{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
          {"type": "CircleCollider2D", "radius": 0.2}])"_json,
  };
  for (const scene_json::Json& body : bodies) {
    SCOPED_TRACE(body.dump());
    Load(body);
    bait->GetComponent<Drift>()->velocity = {0, 0.5f};
    Frames(2);
    ASSERT_TRUE(agent->hasPath());
    EXPECT_GT(agent->desiredVelocity().Length(), 0);
    Run(1);
    EXPECT_GT(std::fabs(FishAt().y), 1) << "heading for an end of the wall, not straight at it";
    EXPECT_GT(agent->velocity().Length(), 2) << "the velocity the object really moves at";
    float facing = fish->transform()->angle() * Mathf::Deg2Rad;
    Vec2 heading = agent->desiredVelocity().Normalized();
    // The sum is the dot product of two unit vectors, the cosine of the angle between them; above
    // 0.9 means the fish faces within about 26 degrees of its heading.
    EXPECT_GT(std::cos(facing) * heading.x + std::sin(facing) * heading.y, 0.9f) << "the fish faces where it swims";
    // The way round the wall is about 15 units, with the bait near (6, 4.5) by the end. Nine
    // seconds at a top speed of 4 leave ample time to catch up.
    Run(8);
    EXPECT_LT(Vec2::Distance(FishAt(), BaitAt()), 0.6f) << "caught up with the bait at " << BaitAt().y;
  }
}

TEST_F(PathAgents, TheSameChaseAfterARelaunchInTheSameProcess) {
  // The grid follows the drifting bait and recentres every few frames; each recentre
  // moves the fish's next search to its own moment, and where the path ends depends
  // on when it was searched.
  auto chase = [this] {
    Relaunch();
    // A fraction of 0.02 on a grid 30 wide lets the bait stray only 0.6 units before the grid
    // moves.
    Load(scene_json::Json::array(), R"({"target": "bait", "recenterFraction": 0.02})"_json);
    bait->GetComponent<Drift>()->velocity = {0, 1.5f};
    std::vector<Vec2> trail;
    for (int i = 0; i < 480; ++i) {
      Frames(1);
      trail.push_back(FishAt());
    }
    return trail;
  };
  const std::vector<Vec2> first = chase(), again = chase();
  ASSERT_EQ(again.size(), first.size());
  // Comparing frame by frame stops at the first frame where the two runs part, which says more
  // than a differing end position would.
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(again[i], first[i]) << "frame " << i << ": " << again[i].x << ", " << again[i].y << " against "
                                  << first[i].x << ", " << first[i].y;
}

TEST_F(PathAgents, ALostTargetLeavesTheAgentIdle) {
  const char* ways[] = {"destroyed", "cleared", "deactivated"};
  for (std::string way : ways) {
    SCOPED_TRACE(way);
    Load();
    Run(1);
    ASSERT_TRUE(agent->hasPath());
    if (way == "destroyed") Destroy(bait);
    if (way == "cleared") setter->target = nullptr;
    if (way == "deactivated") bait->SetActive(false);
    Frames(30);  // braking from 4 at 12 per second takes a third of a second
    // A lost target takes the destination away too, unlike a target that is merely walled off,
    // which keeps it.
    EXPECT_FALSE(agent->hasDestination());
    ExpectIdle();
  }
}

TEST_F(PathAgents, AWalledOffTargetLeavesTheAgentIdleUntilAPathOpens) {
  Load();
  Run(1);
  ASSERT_TRUE(agent->hasPath());
  // The pen's inside runs from x = 6 to 10 and y = -12 to -8, so the bait sits in free nodes that
  // no route reaches.
  bait->transform()->SetPosition({8, -10, 0});
  // One second covers the next repath, at most 0.25 s away, and the third of a second the fish
  // needs to brake from 4 at 12 per second.
  Run(1);
  EXPECT_TRUE(agent->hasDestination());
  ExpectIdle();

  Destroy(scene().Find("PenLeft"));
  Frames(1);
  MovingGrid::Current()->Rescan();
  // A single frame is far less than the 15 of a repath interval, so a path here comes from the
  // rescan and not from the timer.
  Frames(1);
  EXPECT_TRUE(agent->hasPath()) << "a rescan sends the agent searching at once";
  Run(8);
  EXPECT_LT(Vec2::Distance(FishAt(), BaitAt()), 0.3f);
  EXPECT_TRUE(agent->reachedEndOfPath());
}

TEST_F(PathAgents, AnAgentWhoseBodyGoesMovesOnByItsTransformEveryFrame) {
  Load(R"([{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true}])"_json);
  bait->GetComponent<Drift>()->velocity = {0, 0.5f};
  Run(1);
  ASSERT_TRUE(agent->hasPath());
  Destroy(fish->GetComponent<Rigidbody2D>());
  Frames(1);
  ASSERT_EQ(fish->GetComponent<Rigidbody2D>(), nullptr);
  // Frames of 1/60 s: some of them hold no physics step.
  for (int i = 0; i < 6; ++i) {
    Vec2 at = FishAt();
    Frames(1);
    EXPECT_NE(FishAt(), at) << "frame " << i;
  }
  Run(8);
  EXPECT_LT(Vec2::Distance(FishAt(), BaitAt()), 0.6f);
}

TEST_F(PathAgents, AStoppedOrTiedAgentMovesNot) {
  Load();
  Run(0.5f);
  agent->isStopped = true;
  Frames(30);
  EXPECT_EQ(agent->desiredVelocity(), (Vec2{0, 0}));
  EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
  Vec2 at = FishAt();
  Frames(30);
  EXPECT_EQ(FishAt(), at);

  agent->isStopped = false;
  // No frame runs between these two changes, so the freed agent gets no chance to move. The
  // position taken while it was stopped therefore still serves for the check below.
  agent->canMove = false;
  Frames(30);
  EXPECT_GT(agent->desiredVelocity().Length(), 1) << "it still says where it would go";
  EXPECT_EQ(FishAt(), at);
}

TEST_F(PathAgents, OffTheGridItHeadsStraightForTheTargetUntilItIsBackOn) {
  Load();
  fish->transform()->SetPosition({-24, -3, 0});  // nine units left of the grid
  Frames(2);
  EXPECT_GT(agent->desiredVelocity().x, 0) << "not frozen";
  EXPECT_EQ(agent->pathPoints().size(), 2u) << "straight at the target";
  // Nine units at 4 per second take 2.25 s, and speeding up at 12 costs about 0.17 s more, so 2.5
  // s is just enough to cross the edge at x = -15.
  Run(2.5f);
  EXPECT_GT(FishAt().x, -15) << "back on the grid at " << FishAt().x;
  Run(8);
  EXPECT_LT(Vec2::Distance(FishAt(), BaitAt()), 0.6f) << "and round the wall by path";
}

TEST_F(PathAgents, ItStaysBelowTheGridsCeiling) {
  Load(scene_json::Json::array(), R"({"ceiling": 3})"_json);
  bait->transform()->SetPosition({-6, 9, 0});  // right above the fish, out of the water
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    ASSERT_LE(FishAt().y, 3.0f) << "above the surface after frame " << i;
  }
  // Without this lower bound a fish that never left y = 0 would pass the ceiling check as well.
  EXPECT_GT(FishAt().y, 1.5f) << "waits under the target at the surface";
  EXPECT_NEAR(FishAt().x, -6, 0.6f);
}

TEST_F(PathAgents, ASearchCutShortKeepsThePathItHad) {
  Load();
  Run(0.5f);
  ASSERT_TRUE(agent->hasPath());
  ASSERT_EQ(agent->pathPoints().back(), BaitAt());
  Vec2 oldEnd = BaitAt();
  // Three nodes cannot span the way to (12, 12), so the search stops at its limit. That differs
  // from a search that ran out of nodes to try, after which the agent drops its path, as with the
  // walled-off bait.
  agent->maxSearchNodes = 3;
  bait->transform()->SetPosition({12, 12, 0});
  Frames(30);  // past the next repath
  EXPECT_TRUE(agent->hasPath()) << "a search that gave up proves nothing";
  EXPECT_EQ(agent->pathPoints().back(), oldEnd);
  agent->maxSearchNodes = 1000;
  Frames(30);
  EXPECT_EQ(agent->pathPoints().back(), BaitAt());
}

TEST_F(PathAgents, TheRadiusComesFromTheBodysSolidColliders) {
  struct Case {
    const char* body;
    float radius;
  };
  // The radius is half the narrower side: a 3 x 1.4 box gives 0.7, and the polygon, 3.2 wide and 1
  // high, gives 0.5. No collider gives 0, a trigger of radius 9 adds nothing, and a radius set on
  // the agent wins over the collider's 0.8.
  const Case cases[] = {
      {"[]", 0},
      {R"([{"type": "CircleCollider2D", "radius": 0.8}])", 0.8f},
      {R"([{"type": "BoxCollider2D", "size": [3, 1.4]}])", 0.7f},
      {R"([{"type": "PolygonCollider2D", "points": [[-1.6, 0], [0, 0.5], [1.6, 0], [0, -0.5]]}])", 0.5f},
      {R"([{"type": "BoxCollider2D", "size": [3, 1.4]}, {"type": "CircleCollider2D", "radius": 9, "isTrigger": true}])",
       0.7f},
      {R"([{"type": "CircleCollider2D", "radius": 0.8}, {"type": "PathAgent", "radius": 0.25}])", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    scene_json::Json components = scene_json::Json::parse(c.body);
    if (std::string(c.body).find("PathAgent") == std::string::npos) components.push_back({{"type", "PathAgent"}});
    scene_json::Json fish = {{"name", "Fish"}, {"components", components}};
    WriteJson("scenes/Body.json", scene_json::Scene(fish));
    engine().LoadSceneNow("Body");
    PathAgent* a = scene().Find("Fish")->GetComponent<PathAgent>();
    EXPECT_NEAR(a->Radius(), c.radius, 1e-5f);
  }
}

}  // namespace

using PathAgentCrowd = EngineTest;

TEST_F(PathAgentCrowd, AnAgentMindsTheNeighbourItOverlapsAmongManyItDoesNot) {
  // Idle agents with bodies that do not collide (no colliders: their radius of 0.3
  // keeps them apart). A row of 40 lies just out of reach below agent A, in the
  // cells looked at first; B overlaps A from above. A still moves away from B.
  scene_json::Json shoal = R"({"objects": [
    {"name": "A", "position": [0.5, 0.5]},
    {"name": "B", "position": [0.5, 0.8]}
  ]})"_json;
  // Two radii of 0.3 touch at 0.6. The row at y = -0.2 is at least 0.7 from A, while B is only 0.3
  // away. Its 40 agents must not use up whatever number of neighbours A looks at before B's turn
  // comes.
  for (int i = 0; i < 40; ++i) shoal["objects"].push_back({{"name", "Row"}, {"position", {i * 0.07f - 0.9f, -0.2f}}});
  for (scene_json::Json& object : shoal["objects"])
    object["components"] = R"([{"type": "Rigidbody2D", "gravityScale": 0, "linearDrag": 4, "freezeRotation": true},
                               {"type": "PathAgent", "radius": 0.3}])"_json;
  WriteJson("scenes/Shoal.json", shoal);
  engine().LoadSceneNow("Shoal");
  Frames(6);
  EXPECT_LT(scene().Find("A")->transform()->position().y, 0.45f) << "pushed down, away from B";
  EXPECT_GT(scene().Find("B")->transform()->position().y, 0.85f);
}

TEST_F(PathAgentCrowd, AnAgentOfANewSceneIsNotPushedByTheLastScenes) {
  // B stood, in the scene before, where it would overlap A from above.
  auto lone = [](const char* name, float y) {
    scene_json::Json agent = {{"name", name}, {"position", {0.5f, y}}};
    agent["components"] = R"([{"type": "Rigidbody2D", "gravityScale": 0, "linearDrag": 4, "freezeRotation": true},
                              {"type": "PathAgent", "radius": 0.3}])"_json;
    return scene_json::Scene(agent);
  };
  WriteJson("scenes/Before.json", lone("B", 0.8f));
  WriteJson("scenes/After.json", lone("A", 0.5f));
  // Both ways of changing scene have to forget the old agents: the immediate load, and the one
  // that waits for the frame to end.
  for (bool now : {true, false}) {
    SCOPED_TRACE(now ? "loaded at once" : "loaded at the end of a frame");
    engine().LoadSceneNow("Before");
    Frames(3);
    if (now) {
      engine().LoadSceneNow("After");
    } else {
      engine().LoadScene("After");
      Frames(1);
    }
    Frames(6);
    // A has no destination and no neighbour, so its height can change only if B, 0.3 above it in
    // the old scene, still counted.
    EXPECT_FLOAT_EQ(scene().Find("A")->transform()->position().y, 0.5f);
  }
}
