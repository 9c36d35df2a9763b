/*
 * Runs a small scene through engine frames and checks that physics components report contacts,
 * leave and re-enter the world, answer ray and point queries, and follow moved parents. SetUp
 * writes the scene as an asset and loads it before each test. ContactLog components on its objects
 * turn the hooks they receive into strings, which Log fetches for comparison. Changes made by a
 * test are followed by Frames before the outcome is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Writes down every contact hook it receives.
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  // Filled by enter events only, one entry for each contact point.
  std::vector<float> impulses;
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("enter:" + (c.gameObject() ? c.gameObject()->name : std::string("?")));
    for (const ContactPoint2D& p : c.contacts) impulses.push_back(p.normalImpulse);
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    // By the time of the exit the other object may be destroyed, so a null is logged as "gone".
    events.push_back("exit:" + (c.gameObject() ? c.gameObject()->name : std::string("gone")));
  }
  void OnTriggerEnter2D(Collider2D* other) override { events.push_back("tenter:" + other->gameObject()->name); }
  void OnTriggerExit2D(Collider2D* other) override {
    events.push_back("texit:" + (other ? other->gameObject()->name : std::string("gone")));
  }
};
SHEEP_COMPONENT(ContactLog, nullptr);

class PhysicsComponents : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The floor's top is at -0.5 + 0.5 = 0 and the crate's underside at 3 - 0.5 = 2.5. The zone
    // spans x 9 to 11. The capsule lies along x from 4.75 to 7.25 and has no gravity, so it stays
    // there until given a velocity.
    WriteAsset("scenes/P.json", R"({"objects": [
      {"name": "Floor", "tag": "Ground", "layer": 9, "position": [0, -0.5],
       "components": [{"type": "BoxCollider2D", "size": [40, 1]}, {"type": "ContactLog"}]},
      {"name": "Crate", "position": [0, 3],
       "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "BoxCollider2D", "size": [1, 1]},
                      {"type": "ContactLog"}]},
      {"name": "Zone", "position": [10, 2],
       "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true}, {"type": "ContactLog"}]},
      {"name": "Sub", "position": [6, 2],
       "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 1},
                      {"type": "CapsuleCollider2D", "size": [2.5, 1], "direction": "Horizontal"},
                      {"type": "ContactLog"}]}
    ]})");
    engine().LoadSceneNow("P");
  }
  ContactLog* Log(const char* name) { return scene().Find(name)->GetComponent<ContactLog>(); }
};

TEST_F(PhysicsComponents, FallingCrateLandsHardlyAndRestsGently) {
  Frames(120);
  ContactLog* crate = Log("Crate");
  // A single enter and no exit: the crate must not lose contact again while it settles.
  ASSERT_EQ(crate->events, (std::vector<std::string>{"enter:Floor"}));
  EXPECT_EQ(Log("Floor")->events, (std::vector<std::string>{"enter:Crate"}));
  // A fall of 2.5 m: impulse of the landing far above a resting step's m*g*dt.
  float total = 0;
  // The landing can be shared among several contact points, so their impulses are summed.
  for (float i : crate->impulses) total += i;
  EXPECT_GT(total, 2.0f);
  EXPECT_NEAR(scene().Find("Crate")->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponents, TriggerBeginsOnceForACapsuleAndEnds) {
  auto* sub = scene().Find("Sub")->GetComponent<Rigidbody2D>();
  // The capsule's tip at 7.25 has 1.75 to go to the zone's edge at 9. The faster second leg has to
  // bring its centre beyond 12.25, where the tail leaves the zone at 11.
  sub->SetVelocity({4, 0});
  Frames(60);
  sub->SetVelocity({20, 0});
  Frames(60);
  EXPECT_EQ(Log("Zone")->events, (std::vector<std::string>{"tenter:Sub", "texit:Sub"}));
  EXPECT_EQ(Log("Sub")->events, (std::vector<std::string>{"tenter:Zone", "texit:Zone"}));
}

TEST_F(PhysicsComponents, SimulatedSwitchAndDestroyWhileTouchingEndCleanly) {
  Frames(120);
  GameObject* crate = scene().Find("Crate");
  crate->GetComponent<Rigidbody2D>()->SetSimulated(false);
  Frames(2);
  // A crate that is only switched off still exists, so the exit names it; after Destroy the same
  // hook logs "gone".
  EXPECT_EQ(Log("Floor")->events.back(), "exit:Crate");
  crate->GetComponent<Rigidbody2D>()->SetSimulated(true);
  Frames(2);
  EXPECT_EQ(Log("Floor")->events.back(), "enter:Crate");
  Destroy(crate);
  Frames(3);
  EXPECT_EQ(Log("Floor")->events.back(), "exit:gone");
  crate = nullptr;
  GameObject* sub = scene().Find("Sub");
  // Nothing has moved Sub in this test, so (6, 2) would still be inside its capsule if it stayed
  // in the world.
  sub->SetActive(false);
  Frames(2);
  EXPECT_EQ(Physics2D::OverlapPoint({6, 2}), nullptr) << "an inactive object leaves the world";
}

TEST_F(PhysicsComponents, RaycastSeesOnlyMaskedLayersAndSkipsTriggers) {
  // Straight down through the trigger zone onto the floor (layer 9 "Ground").
  RaycastHit2D hit = Physics2D::Raycast({10, 5}, {0, -1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
  // From y = 5 down to the floor's top at 0; stopping at the zone's top would give 2.
  EXPECT_NEAR(hit.distance, 5, 1e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
  EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, -1}, 20, ~LayerMask::Of(9)));
  // This ray ends at y = 2, inside the zone but short of the floor.
  EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, -1}, 3));
  EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, 1}, 20)) << "nothing above";
}

}  // namespace

// A collider without a body of its own follows every move of the objects above it,
// whether the parent or a grandparent is moved or turned, or it is hung under another.
TEST_F(PhysicsComponents, AStaticColliderOnAChildFollowsItsMovedParents) {
  GameObject* holder = scene().CreateObject("Holder");
  GameObject* parent = scene().CreateObject("Parent", holder->transform());
  GameObject* wall = scene().CreateObject("Wall", parent->transform());
  wall->transform()->SetLocalPosition({2, 0, 0});
  wall->AddComponent<BoxCollider2D>();  // 1 x 1
  GameObject* other = scene().CreateObject("Other");
  other->transform()->SetPosition({-20, 20, 0});
  Frames(1);
  auto wallAt = [](Vec2 p) {
    Collider2D* c = Physics2D::OverlapPoint(p);
    return c && c->gameObject()->name == "Wall";
  };
  // At 0.3 the point is above the floor's top at 0 yet inside the wall, which reaches up to 0.5.
  ASSERT_TRUE(wallAt({2, 0.3f}));
  struct Move {
    const char* what;
    std::function<void()> move;
    // A point inside the wall's new place, and one inside the place it has just left.
    Vec2 in, out;
  };
  // The moves build on one another. The wall's centre goes from (2, 0) to (2, 10), then to (7,
  // 10). Turning the parent by 90 swings the offset (2, 0) to (0, 2), giving (5, 12). Under Other
  // at (-20, 20) the parent keeps its local (0, 10), so the wall ends at (-20, 32).
  const Move moves[] = {
      {"the parent moved", [&] { parent->transform()->SetPosition({0, 10, 0}); }, {2, 10.3f}, {2, 0.3f}},
      {"the grandparent moved", [&] { holder->transform()->SetPosition({5, 0, 0}); }, {7, 10.3f}, {2, 10.3f}},
      {"the parent turned", [&] { parent->transform()->SetAngle(90); }, {5, 12.3f}, {7, 10.3f}},
      {"hung under another", [&] { parent->transform()->SetParent(other->transform(), false); }, {-20.3f, 32},
       {5, 12.3f}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.move();
    Frames(1);
    EXPECT_TRUE(wallAt(m.in));
    EXPECT_FALSE(wallAt(m.out));
  }
}
