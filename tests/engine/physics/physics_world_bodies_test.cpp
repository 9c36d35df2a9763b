/*
 * Checks how bodies and colliders behave in the physics world: units, forces, mass, body types,
 * handles and where shapes lie. A test creates its bodies, steps the world through Run, and
 * compares the getters with values worked out by hand from the 0.02 s step. Where gravity would
 * blur a measurement the gravity scale is 0. Tests that go through several cases destroy the
 * case's body before the next one, since the cases share one world.
 */
#include <gtest/gtest.h>

#include "physics_test_world.h"

using namespace eng;

using PhysicsBodies = PhysicsTestWorld;

TEST_F(PhysicsBodies, AnglesAndTurnRatesAreInDegrees) {
  BodyDef def = Def(5, {0, 10});
  def.angle = 90;
  def.gravityScale = 0;
  BodyHandle body = world.CreateBody(def);
  world.AddCollider(body, ColliderDef::Box(50, {1, 1}));
  EXPECT_NEAR(world.GetAngle(body), 90, 1e-4f);
  world.SetAngularVelocity(body, 180);
  EXPECT_NEAR(world.GetAngularVelocity(body), 180, 1e-3f);
  Run(50);  // one second
  // The angle is not wrapped into -180..180: starting at 90 and turning 180 degrees in 50 steps of
  // 0.02 s reads 270, not -90.
  EXPECT_NEAR(world.GetAngle(body), 270, 0.1f);
  world.SetTransform(body, {3, 4}, -45);
  EXPECT_NEAR(world.GetAngle(body), -45, 1e-4f);
  EXPECT_NEAR(world.GetPosition(body).x, 3, 1e-6f);
}

TEST_F(PhysicsBodies, ForcesActForOneStepImpulsesAtOnce) {
  BodyDef def = Def(5, {0, 10});
  def.gravityScale = 0;
  def.mass = 2;
  BodyHandle body = world.CreateBody(def);
  world.AddCollider(body, ColliderDef::Circle(50, 0.5f));
  // The force only waits here; the next step turns it into speed: 10 N / 2 kg * 0.02 s = 0.1 m/s.
  // The five steps after that must add nothing.
  world.AddForce(body, {10, 0});
  Run(1);
  EXPECT_NEAR(world.GetLinearVelocity(body).x, 10 / 2.0f * kDt, 1e-5f);
  Run(5);
  EXPECT_NEAR(world.GetLinearVelocity(body).x, 10 / 2.0f * kDt, 1e-5f) << "the force was cleared after its step";

  // No step runs before the speed is read, so the impulse has to change it directly: 4 / 2 kg = 2
  // m/s.
  world.ApplyImpulse(body, {0, 4});
  EXPECT_NEAR(world.GetLinearVelocity(body).y, 2, 1e-5f);

  // 2 N·m on a disc of inertia 0.5: 4 rad/s² for one step.
  world.SetInertia(body, 0.5f);
  world.AddTorque(body, 2);
  // Three steps, so that a torque outliving its step would show as three times the expected 0.08
  // rad/s (about 4.6 degrees per second).
  Run(3);
  EXPECT_NEAR(world.GetAngularVelocity(body), 4 * kDt * Mathf::Rad2Deg, 1e-3f);
}

TEST_F(PhysicsBodies, GravityScaleAndDrag) {
  // {gravity scale, linear drag}: the fall after one second.
  struct Case {
    float scale, drag;
  };
  // Kept across the cases, because the second and third are judged against the plain fall of the
  // first.
  float fallen[3];
  int i = 0;
  for (Case c : {Case{1, 0}, Case{0.5f, 0}, Case{1, 5}}) {
    BodyDef def = Def(5, {0, 100});
    def.gravityScale = c.scale;
    def.linearDrag = c.drag;
    BodyHandle body = world.CreateBody(def);
    world.AddCollider(body, ColliderDef::Circle(50 + i, 0.5f));
    Run(50);
    fallen[i++] = 100 - world.GetPosition(body).y;
    world.DestroyBody(body);
  }
  // Speed is advanced before position, so 50 steps fall g dt² (1 + 2 + ... + 50) = 5.00 m instead
  // of the exact 4.905 m. The tolerance has to cover that difference.
  EXPECT_NEAR(fallen[0], 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(fallen[1], fallen[0] / 2, 0.05f);
  // With drag 5 the speed levels off near 9.81 / 5 = 2 m/s, so the fall stays under 2 m, well
  // below half of the free one.
  EXPECT_LT(fallen[2], fallen[0] * 0.5f);
}

TEST_F(PhysicsBodies, ExplicitMassOverridesOverlappingPieces) {
  // A capsule 1 wide and 3 tall: its true area is 2 + pi/4, its pieces' sum 2 + pi/2.
  auto [body, collider] = Dynamic(5, {0, 10}, ColliderDef::Capsule(50, {1, 3}, CapsuleDirection::Vertical));
  // The box piece gives 2 and the two end discs pi/4 each. The half of each disc that lies inside
  // the box counts twice.
  EXPECT_NEAR(world.GetMass(body), 2 + Mathf::PI / 2, 1e-3f);
  float autoInertia = world.GetInertia(body);

  world.SetMass(body, 4);
  EXPECT_NEAR(world.GetMass(body), 4, 1e-5f);
  EXPECT_NEAR(world.GetInertia(body), autoInertia * 4 / (2 + Mathf::PI / 2), 1e-3f) << "inertia follows the mass";
  EXPECT_NEAR(world.GetWorldCenterOfMass(body).y, 10, 1e-5f);

  // Box2D recomputes the mass from the pieces on each of these; the explicit mass stays.
  world.SetFixedRotation(body, true);
  world.SetFixedRotation(body, false);
  world.AddCollider(body, ColliderDef::Circle(51, 0.2f, {0, 1}));
  world.SetColliderEnabled(collider, false);
  world.SetColliderEnabled(collider, true);
  world.SetType(body, BodyType::Kinematic);
  // A kinematic body reads as mass 0, but the explicit 4 must survive underneath and return with
  // the dynamic type.
  EXPECT_EQ(world.GetMass(body), 0);
  world.SetType(body, BodyType::Dynamic);
  EXPECT_NEAR(world.GetMass(body), 4, 1e-5f);

  world.SetInertia(body, 0.75f);
  EXPECT_NEAR(world.GetInertia(body), 0.75f, 1e-5f);
  // Zero gives up the explicit values. The sum then includes the circle of radius 0.2 added above,
  // which brings pi * 0.04.
  world.SetMass(body, 0);
  world.SetInertia(body, 0);
  EXPECT_NEAR(world.GetMass(body), 2 + Mathf::PI / 2 + Mathf::PI * 0.04f, 1e-3f) << "back to the pieces";
}

TEST_F(PhysicsBodies, KinematicBodiesIgnoreGravityAndPushDynamicOnes) {
  BodyDef def = Def(5, {0, 0.5f}, BodyType::Kinematic);
  BodyHandle lift = world.CreateBody(def);
  world.AddCollider(lift, ColliderDef::Box(50, {2, 0.2f}));
  // The lift's top is at 0.5 + 0.1 = 0.6 and the rider's half height is 0.25, so at 0.85 it starts
  // exactly in touch. One second at 1 m/s carries both up by 1 m.
  auto rider = Dynamic(6, {0, 0.85f}, ColliderDef::Box(60, {0.5f, 0.5f}));
  world.SetLinearVelocity(lift, {0, 1});
  Run(50);
  EXPECT_NEAR(world.GetPosition(lift).y, 1.5f, 1e-3f);
  EXPECT_NEAR(world.GetPosition(rider.body).y, 1.85f, 0.05f);
  EXPECT_EQ(world.GetMass(lift), 0);
}

TEST_F(PhysicsBodies, HandlesOfDestroyedThingsReadAsInvalid) {
  auto first = Dynamic(5, {0, 5}, ColliderDef::Box(50, {1, 1}));
  world.DestroyBody(first.body);
  EXPECT_FALSE(world.IsValid(first.body));
  EXPECT_FALSE(world.IsValid(first.collider)) << "colliders go with their body";
  auto second = Dynamic(6, {0, 5}, ColliderDef::Box(50, {1, 1}));  // reuses the slots and the id
  // Both handles have the same index, yet the old one must stay invalid: a handle has to be told
  // apart by more than its slot, or stale handles would reach the new body.
  EXPECT_EQ(second.body.index, first.body.index);
  EXPECT_FALSE(world.IsValid(first.body));
  EXPECT_FALSE(world.IsValid(first.collider));
  EXPECT_TRUE(world.IsValid(second.collider));
  EXPECT_EQ(world.Owner(second.body), 6u);
  EXPECT_EQ(world.ColliderBody(second.collider), second.body);
  EXPECT_FALSE(world.IsValid(BodyHandle{}));
  world.DestroyCollider(second.collider);
  EXPECT_FALSE(world.IsValid(second.collider));
  EXPECT_TRUE(world.IsValid(second.body));
}

TEST_F(PhysicsBodies, ConcavePolygonHoldsABallInItsHollow) {
  // A U: the ball dropped into it rests on the inner floor at y = 1, between the arms.
  BodyHandle cup = world.CreateBody(Def(5, {0, 0}, BodyType::Static));
  ColliderHandle u = world.AddCollider(
      cup, ColliderDef::Polygon(50, {{-3, 0}, {3, 0}, {3, 4}, {2, 4}, {2, 1}, {-2, 1}, {-2, 4}, {-3, 4}}));
  // Box2D polygons are convex, so the U has to be split; two arms and a floor need at least three
  // pieces. A single convex hull would close the hollow and hold the ball up at the rim.
  EXPECT_GE(world.PieceCount(u), 3);
  auto ball = Dynamic(6, {0.5f, 6}, ColliderDef::Circle(60, 0.5f));
  // Three seconds: the 4.5 m drop takes about one, the rest lets the ball settle at floor height 1
  // plus its radius 0.5.
  Run(150);
  EXPECT_NEAR(world.GetPosition(ball.body).y, 1.5f, 0.03f);
  EXPECT_GT(world.GetPosition(ball.body).x, -2);
  EXPECT_LT(world.GetPosition(ball.body).x, 2);
}

TEST_F(PhysicsBodies, ShapesSitWhereOffsetAndAngleSay) {
  // Each collider on a static body at the origin, probed by a ray from above at x.
  struct Case {
    const char* what;
    ColliderDef def;
    // The ray comes down at x and should meet the shape at height topY. A topY below -50 marks a
    // ray that must miss.
    float x, topY;
  };
  // Upright, the box covers x from 3.75 to 4.25 and y from 0 to 2. So x = 4 meets its top at 2 and
  // x = 4.3 passes beside it.
  ColliderDef turned = ColliderDef::Box(50, {2, 0.5f}, {4, 1}, 90);
  // x = 1.9 lies over an end circle (centre 1.5, radius 0.5): its top is 1 + sqrt(0.5² - 0.4²).
  ColliderDef lying = ColliderDef::Capsule(50, {4, 1}, CapsuleDirection::Horizontal, {0, 1});
  ColliderDef standing = ColliderDef::Capsule(50, {1, 4}, CapsuleDirection::Vertical, {0, 1});
  // Turned by 90 degrees about its own centre at (0, 1), it must match the lying capsule. Turning
  // about the body's origin would move the centre away.
  ColliderDef tilted = ColliderDef::Capsule(50, {1, 4}, CapsuleDirection::Vertical, {0, 1});
  tilted.angle = 90;
  // The offset moves the slanted side onto x + y = 4, so at x = 1.5 the top is 2.5.
  ColliderDef triangle = ColliderDef::Polygon(50, {{0, 0}, {2, 0}, {0, 2}}, {1, 1});
  for (const Case& c : {Case{"box turned upright", turned, 4, 2}, Case{"box turned upright, beside", turned, 4.3f, -100},
                        Case{"horizontal capsule end", lying, 1.9f, 1.3f}, Case{"vertical capsule top", standing, 0, 3},
                        Case{"vertical capsule turned", tilted, 1.9f, 1.3f}, Case{"polygon offset", triangle, 1.5f, 2.5f},
                        Case{"small circle", ColliderDef::Circle(50, 0.25f, {-2, 3}), -2, 3.25f}}) {
    SCOPED_TRACE(c.what);
    BodyHandle body = world.CreateBody(Def(5, {0, 0}, BodyType::Static));
    world.AddCollider(body, c.def);
    // From y = 50 a length of 49.9 ends at y = 0.1, just above the ground. A ray that misses the
    // shape therefore hits nothing at all.
    auto hit = world.RayCast({c.x, 50}, {0, -1}, 49.9f);
    if (c.topY < -50) {
      EXPECT_FALSE(hit.has_value());
    } else {
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(hit->point.y, c.topY, 0.03f);
    }
    world.DestroyBody(body);
  }
}
