/*
 * Checks the ray and overlap queries against a fixed row of boxes 5 m above the ground, where
 * shapes, layers and triggers decide what is found. The fixture places the row anew for each test.
 * Nothing here steps the world, so queries have to see bodies, colliders and switches as they were
 * just set. Results are compared by collider id, which is ten times the id of the owning body.
 */
#include <gtest/gtest.h>

#include "physics_test_world.h"

using namespace eng;

// Along the x axis from the left: a box on layer 3 at x = -4, a trigger at x = -2,
// a box on layer 0 at x = 0 and a box on layer 6 at x = 4, all 1 m wide.
class PhysicsQueries : public PhysicsTestWorld {
 protected:
  void SetUp() override {
    // The base builds the ground; without this call the world would hold only the row.
    PhysicsTestWorld::SetUp();
    near3 = Place(3, {-4, 5}, 3, false);
    // The trigger shares layer 0 with the middle box, so a mask alone can't separate the two.
    Place(2, {-2, 5}, 0, true);
    middle = Place(10, {0, 5}, 0, false);
    far6 = Place(6, {4, 5}, 6, false);
  }
  Thing Place(uint64_t id, Vec2 at, int layer, bool trigger) {
    BodyHandle body = world.CreateBody(Def(id, at, BodyType::Static));
    // Deriving the collider's id from the owner's lets a test check the body of a hit by dividing
    // by 10.
    ColliderDef def = ColliderDef::Box(id * 10, {1, 1});
    def.layer = layer;
    def.trigger = trigger;
    return {body, world.AddCollider(body, def)};
  }
  Thing near3, middle, far6;
};

TEST_F(PhysicsQueries, RayCastHitsTheNearestColliderOnTheMaskedLayers) {
  const Vec2 origin{-10, 5};
  struct Case {
    const char* what;
    LayerMask mask;
    uint64_t collider;  // 0: nothing
    float distance;
  };
  // The ray starts at x = -10 and meets the left faces at -4.5, -0.5 and 3.5, which gives the
  // distances 5.5, 9.5 and 13.5.
  for (const Case& c : {Case{"everything", LayerMask::Everything(), 30, 5.5f},
                        Case{"not layer 3", LayerMask::Everything().Without(3), 100, 9.5f},
                        Case{"not 3 or 0", ~(LayerMask::Of(3) | LayerMask::Of(0)), 60, 13.5f},
                        Case{"only layer 6", LayerMask::Of(6), 60, 13.5f},
                        Case{"layer 0, the trigger's too", LayerMask::Of(0), 100, 9.5f},
                        Case{"nothing", LayerMask::Nothing(), 0, 0}}) {
    SCOPED_TRACE(c.what);
    auto hit = world.RayCast(origin, {2, 0}, 25, c.mask);  // the direction need not be unit
    if (c.collider == 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.collider);
    EXPECT_EQ(hit->body, c.collider / 10);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The fraction is relative to the length of 25, so 5.5 m gives 0.22. The direction's length of
    // 2 must change neither value.
    EXPECT_NEAR(hit->fraction, c.distance / 25, 1e-4f);
    EXPECT_NEAR(hit->point.x, origin.x + c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  }
}

TEST_F(PhysicsQueries, RayCastSkipsTriggersAndSwitchedOffThings) {
  auto without3 = LayerMask::Everything().Without(3);
  ASSERT_EQ(world.RayCast({-10, 5}, {1, 0}, 25, without3)->collider, 100u) << "the trigger at -2 was passed";
  world.SetColliderEnabled(middle.collider, false);
  EXPECT_EQ(world.RayCast({-10, 5}, {1, 0}, 25, without3)->collider, 60u);
  world.SetColliderEnabled(middle.collider, true);
  // Switching off the body must hide its collider just as disabling the collider does, although
  // the collider itself stays enabled.
  world.SetSimulated(middle.body, false);
  EXPECT_EQ(world.RayCast({-10, 5}, {1, 0}, 25, without3)->collider, 60u);
  world.SetSimulated(middle.body, true);
  EXPECT_EQ(world.RayCast({-10, 5}, {1, 0}, 25, without3)->collider, 100u);
}

TEST_F(PhysicsQueries, RayCastThatMeetsNothing) {
  EXPECT_FALSE(world.RayCast({-10, 5}, {-1, 0}, 25).has_value()) << "pointing away";
  EXPECT_FALSE(world.RayCast({-10, 5}, {1, 0}, 5).has_value()) << "too short to reach x = -4.5";
  EXPECT_FALSE(world.RayCast({-10, 5}, {0, 0}, 25).has_value()) << "no direction";
  EXPECT_FALSE(world.RayCast({-10, 5}, {1, 0}, 0).has_value()) << "no length";
  // The mask leaves only layer 0, where the ray starts inside the middle box, so that box must not
  // report itself.
  EXPECT_FALSE(world.RayCast({0, 5}, {1, 0}, 3.4f, LayerMask::Of(0)).has_value()) << "starts inside its box";
  // Counterpart to the short ray above: 5.6 m ends at x = -4.4, just past the face at -4.5.
  EXPECT_TRUE(world.RayCast({-10, 5}, {1, 0}, 5.6f).has_value());
  EXPECT_EQ(world.RayCast({0, 20}, {0, -1}, 1e30f)->collider, 100u) << "a huge length is clipped, not lost";
}

TEST_F(PhysicsQueries, OverlapQueriesSeeShapesNotTheirBounds) {
  EXPECT_EQ(world.OverlapPoint({0.4f, 5.4f})->collider, 100u);
  EXPECT_FALSE(world.OverlapPoint({0.6f, 5}).has_value());
  EXPECT_FALSE(world.OverlapPoint({-2, 5}).has_value()) << "triggers are ignored";
  EXPECT_EQ(world.OverlapPoint({-2, 5}, LayerMask::Everything(), TriggerQuery::Include)->collider, 20u);
  EXPECT_FALSE(world.OverlapPoint({0, 5}, LayerMask::Of(3)).has_value());

  // A box turned by 45 degrees reaches sqrt(2)/2 from its centre along x.
  EXPECT_FALSE(world.OverlapBox({1.2f, 5}, {1, 1}).has_value());
  // Unturned, the probe's left side is at 1.2 - 0.5 = 0.7, short of the box's side at 0.5. Turned,
  // its corner gets to 1.2 - 0.707 = 0.493 and just overlaps.
  EXPECT_EQ(world.OverlapBox({1.2f, 5}, {1, 1}, 45)->collider, 100u);
  EXPECT_FALSE(world.OverlapBox({1.2f, 5}, {1, 1}, 45, LayerMask::Of(6)).has_value());

  // The circle's bounds reach the box's corner region; the circle itself does not.
  EXPECT_FALSE(world.OverlapCircle({1.3f, 6.3f}, 1).has_value());
  // From here the side is 0.8 m away, within the radius of 1. From (1.3, 6.3) the nearest point
  // was the corner (0.5, 5.5), 1.13 m away.
  EXPECT_EQ(world.OverlapCircle({1.3f, 5}, 1)->collider, 100u);

  world.SetColliderEnabled(middle.collider, false);
  EXPECT_FALSE(world.OverlapPoint({0, 5}).has_value());
}

TEST_F(PhysicsQueries, OverlapCircleAllNamesEachColliderOnce) {
  auto capsule = Dynamic(7, {0, 7}, ColliderDef::Capsule(70, {3, 1}, CapsuleDirection::Horizontal));
  ASSERT_EQ(world.PieceCount(capsule.collider), 3);
  // The circle overlaps all three pieces of the capsule: its end circles have their centres 1.41 m
  // away and a radius of 0.5. The middle box's top is 0.5 m below. The nearest corner of the
  // trigger is 1.58 m away, out of reach.
  auto hits = world.OverlapCircleAll({0, 6}, 1.4f);
  std::vector<uint64_t> ids;
  for (auto& h : hits) ids.push_back(h.collider);
  // Sorted because the test doesn't rely on any order of the hits.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint64_t>{70, 100}));
  hits = world.OverlapCircleAll({0, 6}, 1.4f, LayerMask::Everything(), TriggerQuery::Include);
  EXPECT_EQ(hits.size(), 2u) << "the trigger at -2 is out of reach";
  EXPECT_EQ(world.OverlapCircleAll({-2, 5}, 0.6f, LayerMask::Everything(), TriggerQuery::Include).size(), 1u);
}
