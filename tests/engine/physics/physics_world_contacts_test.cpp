/*
 * Checks the reports that the world gives about touching colliders: collisions and triggers, their
 * begin and end, and the impulses and normals they carry. One touch yields two reports, one from
 * each side, which is why many expected counts are even. Reports gather in the world, both from
 * steps and from calls that break a touch, until TakeReports hands them over. Run and RunUntil
 * take them too, so a test must read the reports of a destroy or switch-off before it runs on, or
 * count them in what Run returns. Loops over cases empty the queue at the end so that old ends
 * don't leak into the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "physics_test_world.h"

using namespace eng;

namespace {
// Reports name things by plain numbers: the owner id stands for the body, the other id for its
// collider. Two different values make a mix-up of the two show.
constexpr uint64_t kBoxOwner = 7, kBox = 70;

// Counts both sides of a touch, so a single contact with the ground gives 2.
int Count(const std::vector<ContactReport>& reports, ContactEvent event) {
  return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](auto& r) { return r.event == event; }));
}
}  // namespace

using PhysicsContacts = PhysicsTestWorld;

TEST_F(PhysicsContacts, RestingBoxBeginsWithTheImpulsesOfOneStep) {
  // {explicit mass (0: from density 1 on a 1 m square), expected mass}
  for (auto [mass, expected] : {std::pair{0.0f, 1.0f}, {3.0f, 3.0f}}) {
    SCOPED_TRACE(mass);
    BodyHandle box = Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Box(kBox, {1, 1}), mass).body;
    // The box starts exactly on the ground, so the first step already has to report the touch.
    world.Step(kDt);
    auto reports = world.TakeReports();
    ASSERT_EQ(reports.size(), 2u);
    auto mine = Of(reports, kBox);
    auto grounds = Of(reports, kGroundCollider);
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_EQ(mine[0].event, ContactEvent::CollisionBegin);
    EXPECT_EQ(mine[0].body, kBoxOwner);
    EXPECT_EQ(mine[0].otherCollider, kGroundCollider);
    EXPECT_EQ(mine[0].otherBody, kGroundOwner);
    EXPECT_EQ(grounds[0].otherCollider, kBox);
    EXPECT_EQ(grounds[0].otherBody, kBoxOwner);

    ASSERT_EQ(mine[0].points.size(), 2u);  // both bottom corners
    // The ground has to cancel the speed that gravity adds in one step: 1 kg * 9.81 * 0.02 =
    // 0.196, or 0.589 for 3 kg. The margin, about a tenth, grows with the mass.
    EXPECT_NEAR(ImpulseSum(mine[0]), expected * 9.81f * kDt, 0.02f * expected);
    EXPECT_NEAR(ImpulseSum(grounds[0]), ImpulseSum(mine[0]), 1e-6f);
    for (size_t i = 0; i < 2; ++i) {
      // Each side's normal points from the other towards it.
      EXPECT_NEAR(mine[0].points[i].normal.y, 1, 1e-4f);
      EXPECT_NEAR(grounds[0].points[i].normal.y, -1, 1e-4f);
      EXPECT_NEAR(mine[0].points[i].point.y, 0, 0.02f);
      EXPECT_NEAR(std::fabs(mine[0].points[i].point.x), 0.5f, 0.02f);
    }
    EXPECT_TRUE(Run(10).empty()) << "staying in touch reports nothing";
    world.DestroyBody(box);
    // Destroying the resting box queued its end reports. Left there, they would be counted with
    // the first step of the next mass.
    world.TakeReports();
  }
}

TEST_F(PhysicsContacts, HardLandingPushesHarderThanAGentleTouch) {
  // Landing speed sqrt(2 g h): 9.9 m/s from 5 m, 1.4 m/s from 10 cm; a 1 kg box.
  for (auto [height, hard] : {std::pair{5.0f, true}, {0.1f, false}}) {
    SCOPED_TRACE(height);
    BodyHandle box = Dynamic(kBoxOwner, {0, 0.5f + height}, ColliderDef::Box(kBox, {1, 1})).body;
    // RunUntil drops the reports it passes over and returns the one with the impulses of the
    // landing step itself.
    auto begin = RunUntil(kBox, ContactEvent::CollisionBegin);
    ASSERT_TRUE(begin.has_value());
    ASSERT_FALSE(begin->points.empty());
    float speed = std::sqrt(2 * 9.81f * height);
    // For 1 kg the impulse that stops the box equals its landing speed. Steps make the speed at
    // impact uneven, hence the wide relative margin; the 0.05 keeps it from being too tight for
    // slow landings.
    EXPECT_NEAR(ImpulseSum(*begin), speed, 0.25f * speed + 0.05f);
    // Looks at the strongest single point, not the sum. The hard landing brings at least 7.4 over
    // at most two points, so one has 3.7 or more. The gentle one brings at most 1.25 * 1.4 + 0.05
    // = 1.8 in total.
    float strongest = 0;
    for (auto& p : begin->points) strongest = std::max(strongest, std::fabs(p.normalImpulse));
    if (hard) {
      EXPECT_GT(strongest, 2.0f);
    } else {
      EXPECT_LE(strongest, 2.0f);
    }
    world.DestroyBody(box);
    world.TakeReports();
  }
}

TEST_F(PhysicsContacts, TriggerReportsBeginAndEndForBothSidesAndNoCollision) {
  BodyHandle zone = world.CreateBody(Def(2, {0, 3}, BodyType::Static));
  ColliderDef area = ColliderDef::Box(20, {2, 2});
  area.trigger = true;
  world.AddCollider(zone, area);
  BodyHandle ball = Dynamic(kBoxOwner, {0, 6}, ColliderDef::Circle(kBox, 0.25f)).body;

  // Three seconds. The zone spans y from 2 to 4, so the ball of radius 0.25 enters at a height of
  // 4.25, leaves at 1.75 and has time to come to rest on the ground.
  auto reports = Run(150);
  std::vector<ContactEvent> mine, zones;
  for (auto& r : Of(reports, kBox)) mine.push_back(r.event);
  for (auto& r : Of(reports, 20)) {
    zones.push_back(r.event);
    EXPECT_EQ(r.otherCollider, kBox);
    EXPECT_EQ(r.otherBody, kBoxOwner);
    EXPECT_TRUE(r.points.empty());
  }
  // The ball's own list has to be in order of time, and without a CollisionEnd, since the ball
  // still lies on the ground.
  EXPECT_EQ(mine, (std::vector{ContactEvent::TriggerBegin, ContactEvent::TriggerEnd, ContactEvent::CollisionBegin}));
  EXPECT_EQ(zones, (std::vector{ContactEvent::TriggerBegin, ContactEvent::TriggerEnd}));
  EXPECT_NEAR(world.GetPosition(ball).y, 0.25f, 0.02f) << "fell through the zone onto the ground";
}

TEST_F(PhysicsContacts, TwoTriggersReportATriggerContact) {
  ColliderDef a = ColliderDef::Circle(30, 1), b = ColliderDef::Circle(40, 1);
  a.trigger = b.trigger = true;
  BodyDef floating = Def(3, {0, 5});
  floating.gravityScale = 0;
  // The centres are 1 m apart and the radii add up to 2, so the circles overlap from the first
  // step. Without gravity they stay there until the second is moved 5 m away.
  world.AddCollider(world.CreateBody(floating), a);
  floating.owner = 4;
  floating.position = {1, 5};
  BodyHandle second = world.CreateBody(floating);
  world.AddCollider(second, b);
  auto reports = Run(1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(Count(reports, ContactEvent::TriggerBegin), 2);
  world.SetTransform(second, {5, 5}, 0);
  reports = Run(1);
  EXPECT_EQ(Count(reports, ContactEvent::TriggerEnd), 2);
}

TEST_F(PhysicsContacts, CapsuleIsOneColliderInEveryReport) {
  // Lying flat, all three pieces touch the ground in the first step. Made before
  // the ground, the capsule's box is the first fixture of its Box2D contact while
  // the circles are the second of theirs: the normals must still agree.
  for (bool capsuleFirst : {false, true}) {
    SCOPED_TRACE(capsuleFirst);
    if (capsuleFirst) world.DestroyBody(ground);
    BodyHandle capsule =
        Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Capsule(kBox, {3, 1}, CapsuleDirection::Horizontal)).body;
    // Calling SetUp again makes a new ground in the same world, now created after the capsule,
    // which is what reverses the order of the fixtures.
    if (capsuleFirst) SetUp();
    auto reports = Run(1);
    auto mine = Of(reports, kBox);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].event, ContactEvent::CollisionBegin);
    EXPECT_GE(mine[0].points.size(), 3u) << "the points of every piece that began";
    // The impulses of all the pieces together have to carry the weight. With a mass of 2 + pi/2 =
    // 3.57 that is 0.70 for the step; a missing piece would lower the sum.
    EXPECT_NEAR(ImpulseSum(mine[0]), world.GetMass(capsule) * 9.81f * kDt, 0.05f * world.GetMass(capsule));
    for (auto& p : mine[0].points) EXPECT_NEAR(p.normal.y, 1, 1e-4f);
    auto grounds = Of(reports, kGroundCollider);
    ASSERT_EQ(grounds.size(), 1u);
    for (auto& p : grounds[0].points) EXPECT_NEAR(p.normal.y, -1, 1e-4f);

    world.DestroyBody(capsule);
    reports = world.TakeReports();
    // Three pieces stop touching at once, but the collider ends once for each side.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(Count(reports, ContactEvent::CollisionEnd), 2);
  }
}

TEST_F(PhysicsContacts, CapsuleThroughATriggerEntersAndLeavesOnce) {
  BodyHandle zone = world.CreateBody(Def(2, {0, 4}, BodyType::Static));
  ColliderDef area = ColliderDef::Box(20, {4, 1});
  area.trigger = true;
  world.AddCollider(zone, area);
  // Upright, its lower circle, box and upper circle enter and leave one by one.
  auto capsule = Dynamic(kBoxOwner, {0, 8}, ColliderDef::Capsule(kBox, {0.5f, 2}, CapsuleDirection::Vertical));
  EXPECT_EQ(world.PieceCount(capsule.collider), 3);
  // Without this the capsule could tip over and its pieces would no longer pass through one after
  // the other.
  world.SetFixedRotation(capsule.body, true);

  auto reports = Of(Run(150), 20);
  // The capsule is 2 m tall and the zone 1 m, so pieces leave while others are still inside. The
  // begin belongs to the first piece that enters and the end to the last that leaves; one pair of
  // reports per piece would give six.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].event, ContactEvent::TriggerBegin);
  EXPECT_EQ(reports[1].event, ContactEvent::TriggerEnd);
}

TEST_F(PhysicsContacts, BodySwitchedOffEndsAtOnceAndBeginsAgainWhenOn) {
  BodyHandle box = Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Box(kBox, {1, 1})).body;
  Run(2);
  world.SetSimulated(box, false);
  // Taken without a step in between: switching the body off must queue the ends by itself.
  auto reports = world.TakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(Count(reports, ContactEvent::CollisionEnd), 2);
  EXPECT_TRUE(Run(20).empty());
  EXPECT_NEAR(world.GetPosition(box).y, 0.5f, 0.02f) << "an off body does not fall";

  world.SetSimulated(box, true);
  reports = Run(1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(Count(reports, ContactEvent::CollisionBegin), 2);
  // The touch counts as new, so it comes with contact points again, unlike the end reports.
  EXPECT_FALSE(Of(reports, kBox)[0].points.empty());
}

TEST_F(PhysicsContacts, EndingWhileTouchingReportsACleanEnd) {
  enum Way { DestroyBody, DestroyCollider, DisableCollider, DestroyGround, MakeTrigger };
  for (Way way : {DestroyBody, DestroyCollider, DisableCollider, DestroyGround, MakeTrigger}) {
    SCOPED_TRACE(way);
    auto [box, collider] = Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Box(kBox, {1, 1}));
    // Run also takes the begin reports, so what is read after the switch comes from the chosen way
    // alone.
    Run(3);
    switch (way) {
      case DestroyBody: world.DestroyBody(box); break;
      case DestroyCollider: world.DestroyCollider(collider); break;
      case DisableCollider: world.SetColliderEnabled(collider, false); break;
      case DestroyGround: world.DestroyBody(ground); break;
      case MakeTrigger: {
        // Only the trigger flag changes; the rest of the definition is read back so that the shape
        // and id stay the same.
        ColliderDef def = world.GetCollider(collider);
        def.trigger = true;
        world.SetCollider(collider, def);
        break;
      }
    }
    auto reports = world.TakeReports();
    ASSERT_EQ(reports.size(), 2u);
    for (auto& r : reports) {
      EXPECT_EQ(r.event, ContactEvent::CollisionEnd);
      EXPECT_TRUE(r.points.empty());
      // The ids of both sides must still be there although one of them may just have been
      // destroyed. A receiver could no longer look them up through a handle.
      EXPECT_TRUE((r.collider == kBox && r.otherCollider == kGroundCollider && r.otherBody == kGroundOwner) ||
                  (r.collider == kGroundCollider && r.otherCollider == kBox && r.otherBody == kBoxOwner));
    }
    reports = Run(2);
    if (way == MakeTrigger) {
      EXPECT_EQ(Count(reports, ContactEvent::TriggerBegin), 2) << "the same touch again, now as a trigger";
    } else {
      EXPECT_TRUE(reports.empty());
    }
    if (way == DisableCollider) {
      // In the two steps without its collider the box sank g dt² (1 + 2) = 1.2 cm. It still
      // overlaps the ground, so switching the collider on must begin the touch again.
      world.SetColliderEnabled(collider, true);
      EXPECT_EQ(Count(Run(1), ContactEvent::CollisionBegin), 2);
    }
    if (world.IsValid(box)) world.DestroyBody(box);
    // The next way needs both sides again: the box is made at the top of the loop, but the ground
    // only here.
    if (!world.IsValid(ground)) SetUp();
    world.TakeReports();
  }
}

TEST_F(PhysicsContacts, SleepingBodyNoticesItsCollidersAndSwitch) {
  auto [box, collider] = Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Box(kBox, {1, 1}));
  Run(100);
  ASSERT_FALSE(world.IsAwake(box)) << "at rest for two seconds";
  world.SetSimulated(box, false);
  world.SetSimulated(box, true);
  // Run returns the ends of the switch-off as well, since nobody took them; only the begins are
  // counted. A body still asleep after the switch would not find the ground again.
  EXPECT_EQ(Count(Run(1), ContactEvent::CollisionBegin), 2);

  Run(100);
  ASSERT_FALSE(world.IsAwake(box));
  world.SetColliderEnabled(collider, false);
  world.SetColliderEnabled(collider, true);
  EXPECT_EQ(Count(world.TakeReports(), ContactEvent::CollisionEnd), 2);
  EXPECT_EQ(Count(Run(1), ContactEvent::CollisionBegin), 2);

  Run(100);
  ASSERT_FALSE(world.IsAwake(box));
  world.SetColliderEnabled(collider, false);
  // Left asleep, the box would hang at 0.5 with nothing to hold it. Awake, it falls to about 0.44.
  Run(5);  // g dt² (1 + 2 + ... + 5) = 6 cm
  EXPECT_LT(world.GetPosition(box).y, 0.47f) << "without its collider it falls into the ground";
}

TEST_F(PhysicsContacts, FloatingSleeperWakesForANewColliderOrItsSwitch) {
  // Asleep and touching nothing, so Box2D itself has no contact to wake it by.
  BodyDef def = Def(8, {0, 5});
  def.gravityScale = 0;
  BodyHandle floater = world.CreateBody(def);
  world.AddCollider(floater, ColliderDef::Circle(80, 0.2f));
  BodyHandle shelf = world.CreateBody(Def(9, {0, 6.5f}, BodyType::Static));
  world.AddCollider(shelf, ColliderDef::Box(90, {2, 0.5f}));
  Run(100);
  ASSERT_FALSE(world.IsAwake(floater));
  world.AddCollider(floater, ColliderDef::Circle(81, 1.5f));  // reaches the shelf
  // The new circle reaches up to 5 + 1.5 = 6.5, past the shelf's underside at 6.25. The count is 1
  // because Of keeps only the side of collider 81.
  EXPECT_EQ(Count(Of(Run(1), 81), ContactEvent::CollisionBegin), 1);

  world.SetTransform(floater, {10, 5}, 0);
  Run(100);
  ASSERT_FALSE(world.IsAwake(floater));
  world.SetSimulated(floater, false);
  // The shelf moves over the floater while that is off, so only switching it on can lead to the
  // contact.
  world.SetTransform(shelf, {10, 6.5f}, 0);
  world.SetSimulated(floater, true);
  EXPECT_EQ(Count(Of(Run(1), 81), ContactEvent::CollisionBegin), 1);
}

TEST_F(PhysicsContacts, BeginAndEndOfOneFrameArriveInOrder) {
  BodyHandle box = Dynamic(kBoxOwner, {0, 0.5f}, ColliderDef::Box(kBox, {1, 1})).body;
  world.Step(kDt);
  // The begin is still waiting in the queue when the destruction adds the end. Neither may replace
  // or overtake the other.
  world.DestroyBody(box);  // before the step's reports are taken
  std::vector<ContactEvent> mine;
  for (auto& r : Of(world.TakeReports(), kBox)) mine.push_back(r.event);
  EXPECT_EQ(mine, (std::vector{ContactEvent::CollisionBegin, ContactEvent::CollisionEnd}));
}

TEST_F(PhysicsContacts, ReactingToAReportMayDestroyBothSides) {
  std::map<uint64_t, BodyHandle> boxes;
  for (uint64_t i = 0; i < 10; ++i) {
    // The boxes are 1 m wide and 1.5 m apart, from x = -7 to 6.5. They touch the ground but not
    // one another: ten touches, 20 reports.
    boxes[100 + i] = Dynamic(100 + i, {i * 1.5f - 7, 0.5f}, ColliderDef::Box(200 + i, {1, 1})).body;
  }
  world.Step(kDt);
  auto begins = world.TakeReports();
  ASSERT_EQ(Count(begins, ContactEvent::CollisionBegin), 20);
  for (const ContactReport& r : begins) {
    // The first report already destroys the ground and ends all ten touches. The loop goes on over
    // reports that were taken before, so later ones name things that are gone and handles have to
    // be checked first.
    if (world.IsValid(ground)) world.DestroyBody(ground);
    // The ground's own reports are left out first, because looking up its owner id in the map
    // would add an empty entry.
    if (r.collider != kGroundCollider && world.IsValid(boxes[r.body])) world.DestroyBody(boxes[r.body]);
  }
  EXPECT_EQ(world.BodyCount(), 0);
  auto ends = world.TakeReports();
  // The boxes destroyed later had already lost their touch with the ground, so they must not
  // report a second end.
  EXPECT_EQ(ends.size(), 20u);
  EXPECT_EQ(Count(ends, ContactEvent::CollisionEnd), 20);
  EXPECT_TRUE(Run(2).empty());
}

TEST_F(PhysicsContacts, ThinWallsStopASmallFastBodySlidingOnTheGround) {
  // A 10 cm box slides on the ground without friction at 10 m/s, twice its width a
  // step, into a 2 cm wall: a static one, or a kinematic one coming the other way.
  // Only the sweep of continuous collision stops it, though it touches the ground.
  for (BodyType wallType : {BodyType::Static, BodyType::Kinematic}) {
    SCOPED_TRACE(static_cast<int>(wallType));
    ColliderDef hull = ColliderDef::Box(kBox, {0.1f, 0.1f});
    // With friction the box would slow down before it reached the wall and the test would prove
    // less.
    hull.friction = 0;
    BodyHandle box = Dynamic(kBoxOwner, {0, 0.05f}, hull).body;
    BodyHandle wall = world.CreateBody(Def(2, {1.5f, 1}, wallType));
    world.AddCollider(wall, ColliderDef::Box(71, {0.02f, 2}));
    Run(5);  // settled: its contact with the ground touches
    // At 0.2 m a step the box can be in front of the 2 cm wall in one step and behind it in the
    // next, without ever overlapping it. Unhindered, 20 steps would take it 4 m, far past the wall
    // at 1.5.
    world.SetLinearVelocity(box, {10, 0});
    if (wallType == BodyType::Kinematic) world.SetLinearVelocity(wall, {-1, 0});
    Run(20);
    // Compared with where the wall is now, since the kinematic one has moved 0.4 m towards the
    // box.
    EXPECT_LT(world.GetPosition(box).x, world.GetPosition(wall).x) << "went through the wall";
    world.DestroyBody(box);
    world.DestroyBody(wall);
    world.TakeReports();
  }
}
