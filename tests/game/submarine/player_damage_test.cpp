/*
 * Checks how a dive loses and regains lives, how it ends and what it leaves in the store. Damage
 * arrives through direct GetDamage calls, hand-made collisions or real physics contacts, and a
 * death sets ManagerGame::PlayerDie at once while the change to Die_Scene waits for the end of the
 * frame. Tests therefore read the cause straight away and call Step before asking Dead().
 * PlayerDie is static and outlives a scene, so loops over several deaths reset it to a cause that
 * none of their cases expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hud/image.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/render/particle_system.h"
#include "game/core/stored_keys.h"
#include "game/submarine/coints_control.h"
#include "game/submarine/live_manager.h"
#include "submarine/submarine_fixture.h"

using game::ManagerGame;
using game::PlayerControl;
using Cause = game::ManagerGame::TypeOfDie;

namespace {

TEST(CauseOfDeathTest, ByHardContactsAndExplosion) {
  struct Case {
    int hardContacts;
    bool boom;
    Cause cause;
  };
  // An explosion outranks any number of contacts. Without one, no hard contact means EatFish, one
  // to five mean BetLife, and six or more mean the last cause.
  const Case cases[] = {
      {0, false, Cause::EatFish}, {1, false, Cause::BetLife}, {5, false, Cause::BetLife},
      {6, false, Cause::Сrash},   {40, false, Cause::Сrash},  {0, true, Cause::Boom},
      {3, true, Cause::Boom},     {9, true, Cause::Boom},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerControl::CauseOfDeath(c.hardContacts, c.boom), c.cause) << c.hardContacts << " " << c.boom;
}

class PlayerDamageTest : public SubmarineTest {
 protected:
  // A collision with the ground whose contact points have these normal impulses.
  void HitGround(const std::vector<float>& impulses) {
    // Calling the handler directly gives exact impulses that the physics would not. The ground is
    // the collider and the hull the otherCollider, as seen from the submarine.
    eng::Collision2D c;
    c.collider = scene().Find("Ground")->GetComponent<eng::Collider2D>();
    c.otherCollider = Sub()->GetComponent<eng::Collider2D>();
    float x = 0;
    // Points lie at x = 0.5, 1.0, 1.5 and so on, so a test can tell from the impact effect which
    // one was used.
    for (float i : impulses) c.contacts.push_back({{x += 0.5f, -5.5f}, {0, 1}, i, 0});
    Sub()->OnCollisionEnter2D(c);
  }
  inline static const scene_json::Json kGround = R"(
      {"name": "Ground", "tag": "Ground", "position": [0, -30],
       "components": [{"type": "BoxCollider2D", "size": [50, 1]}]})"_json;

  // False until the pending load has run, even if the lives are already gone.
  bool Dead() { return Sub() == nullptr && scene().name() == "Die_Scene"; }
};

// The fill of 1 also marks an untouched bar, since MoveLives would draw full lives as 0.8.
TEST_F(PlayerDamageTest, FirstActiveFillsLivesAndLeavesTheBarAsAuthored) {
  LoadDive();
  EXPECT_EQ(Sub()->Lives, 3);
  auto* bar = scene().Find("Lives")->GetComponent<game::LiveManager>();
  EXPECT_EQ(bar->LivesAll, 3);
  EXPECT_EQ(scene().Find("Lives")->GetComponent<eng::Image>()->fillAmount, 1) << "not redrawn before a change";
  EXPECT_EQ(eng::EventBus::SubscriberCount("OnMission_1"), 1);
}

TEST_F(PlayerDamageTest, FourthSinglePointHitKillsWithThreeLives) {
  LoadDive();
  auto* image = scene().Find("Lives")->GetComponent<eng::Image>();
  // Reaching 0 is not yet death: the submarine dies when damage takes the lives below 0, so three
  // lives last for three single hits and the fourth kills.
  for (int expected : {2, 1, 0}) {
    Sub()->GetDamage(1);
    EXPECT_EQ(Sub()->Lives, expected);
  }
  EXPECT_EQ(image->fillAmount, 0) << "an empty bar, still alive";
  EXPECT_FALSE(engine().HasPendingLoad());
  // Both pointers are taken while the submarine lives and are used only before the next step,
  // after which the marked objects are gone.
  eng::GameObject* pathfinder = scene().Find("Pathfinder");
  eng::GameObject* sub = Sub()->gameObject();
  Sub()->GetDamage(1);
  EXPECT_EQ(ManagerGame::PlayerDie, Cause::EatFish);
  EXPECT_TRUE(engine().HasPendingLoad()) << "the switch waits for the end of the frame";
  EXPECT_TRUE(pathfinder->IsMarkedForDestroy());
  EXPECT_TRUE(sub->IsMarkedForDestroy());
  Step();
  EXPECT_TRUE(Dead());
  EXPECT_EQ(Store().GetInt(game::StoredKeys::BestDepth), 5);
}

TEST_F(PlayerDamageTest, HardGroundContactsDecideTheCause) {
  struct Case {
    const char* what;
    int allLives;
    int hits;  // single hard points, one collision each
    bool boomThenBlast;
    Cause cause;
  };
  // Each hit costs one life, so the first three cases end at -1: 0 - 1, 4 - 5 and 5 - 6. The last
  // stops at 0 after three hits, and the blast then kills with Boom set, which overrides the three
  // contacts.
  const Case cases[] = {
      {"first hard contact empties the lives", 0, 1, false, Cause::BetLife},
      {"fifth hard contact kills", 4, 5, false, Cause::BetLife},
      {"sixth hard contact kills", 5, 6, false, Cause::Сrash},
      {"an explosion after three hits", 3, 3, true, Cause::Boom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadDive(kGround, {{"AllLives", c.allLives}});
    for (int i = 0; i < c.hits; ++i) HitGround({2.5f});
    if (c.boomThenBlast) {
      EXPECT_EQ(Sub()->Lives, 0);
      Sub()->Boom = true;
      Sub()->GetDamage(20);
    }
    EXPECT_EQ(ManagerGame::PlayerDie, c.cause);
    Step();
    EXPECT_TRUE(Dead());
    // Otherwise a cause left by this case could satisfy the next one without a death.
    ManagerGame::PlayerDie = Cause::NoFuel;
  }
}

TEST_F(PlayerDamageTest, EveryHardPointOfOneCollisionCostsALife) {
  LoadDive(kGround, R"({"AllLives": 5})"_json);
  auto* impact = scene().Find("Impact")->GetComponent<eng::ParticleSystem>();
  // The size of the impulse counts, not its sign, and exactly 2 does no harm.
  HitGround({2.0f, -2.0f, 1.0f});
  EXPECT_EQ(Sub()->Lives, 5) << "2 or less is a gentle touch";
  EXPECT_FALSE(impact->isPlaying());
  // Points one and three are hard and cost a life each, 5 - 2 = 3. The third lies at x = 1.5,
  // where the effect is expected.
  HitGround({3.0f, 0.5f, -2.01f});
  EXPECT_EQ(Sub()->Lives, 3);
  EXPECT_TRUE(impact->isPlaying());
  EXPECT_EQ(scene().Find("Impact")->transform()->position(), eng::Vec3(1.5f, -5.5f, 0)) << "at the last hard point";
}

TEST_F(PlayerDamageTest, LandingHardOnTheGroundThroughPhysics) {
  // Above the sea the hull falls at half gravity; the floor stands 4 units below it.
  LoadDive(R"(
      {"name": "Floor", "tag": "Ground", "position": [0, 4],
       "components": [{"type": "BoxCollider2D", "size": [50, 1]}]})"_json,
           R"({"AllLives": 10})"_json, R"({"mass": 1})"_json, 9);
  // At half gravity, 4.905, a fall of 4 units takes about 1.28 s or 64 steps, so 120 leave room
  // for the landing. It arrives at about 6.3 units/s. Ten lives keep the submarine alive to be
  // read, and the floor's top is at 4 + 0.5.
  Step(120);
  EXPECT_LT(Sub()->Lives, 10);
  EXPECT_TRUE(scene().Find("Impact")->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_NEAR(scene().Find("Impact")->transform()->position().y, 4.5f, 0.1f);
}

TEST_F(PlayerDamageTest, CapsuleRepairsUpToFullLives) {
  LoadDive(R"(
      {"name": "Repair", "tag": "Capsule", "position": [0, -20],
       "components": [{"type": "BoxCollider2D", "size": [1, 0.4]}]})"_json);
  Sub()->GetDamage(1);
  EXPECT_EQ(Sub()->Lives, 2);
  // The capsule waits out of reach at -20 until a life is missing. A centre 0.6 below the hull's,
  // with half heights of 0.5 and 0.2, overlaps it by 0.1 and makes a contact.
  scene().Find("Repair")->transform()->SetPosition({0, Sub()->transform()->position().y - 0.6f});
  Step(2);
  EXPECT_EQ(Sub()->Lives, 3) << "2 back, capped at AllLives";
  EXPECT_EQ(scene().Find("Repair"), nullptr);
  auto* image = scene().Find("Lives")->GetComponent<eng::Image>();
  EXPECT_FLOAT_EQ(image->fillAmount, 0.8f);
  EXPECT_EQ(image->color, game::LiveManager::ColorOfFraction(1));
}

TEST_F(PlayerDamageTest, ChestAfterFiveCoinsStoresTheWholeBalance) {
  Store().SetInt(game::StoredKeys::Coins, 100);
  const auto coin = R"({"name": "Coin", "tag": "Coins",
       "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]})"_json;
  scene_json::Json objects = R"([
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "CointsControl"}]}])"_json;
  // Coins go in ahead of the label, which stays last in the list. They lie from x = -0.4 to 0.4 at
  // the hull's depth, so it touches all five at once.
  for (int i = 0; i < 5; ++i) objects.insert(objects.end() - 1, scene_json::With(coin, {{"position", {i * 0.2 - 0.4, -5}}}));
  LoadDive(objects);
  Step();
  EXPECT_EQ(ManagerGame::PlayerCoints, 105);
  EXPECT_EQ(Store().GetInt(game::StoredKeys::Coins), 105) << "every coin is stored as it is counted";
  EXPECT_EQ(scene().Find("Coin"), nullptr);
  EXPECT_EQ(Store().GetInt(game::StoredKeys::BestDepth), 5) << "a coin records the depth";

  eng::GameObject* chest = scene().CreateObject("Chest");
  chest->tag = "Chest";
  chest->transform()->SetPosition({0, Sub()->transform()->position().y - 0.6f});
  // The collider is added last, when tag and position are set, so a contact cannot meet a
  // half-made chest. The chest adds 30 to the 105.
  chest->AddComponent<eng::BoxCollider2D>()->size = {1, 0.4f};
  Step(2);
  EXPECT_EQ(ManagerGame::PlayerCoints, 135);
  EXPECT_EQ(Store().GetInt(game::StoredKeys::Coins), 135);
  EXPECT_EQ(scene().Find("Chest"), nullptr);
}

// The coins of a dive are stored as they are taken, so a death (and the next dive's coin
// counter, which reloads the stored balance) loses none of them.
TEST_F(PlayerDamageTest, CoinsTakenBeforeADeathAreStillThereInTheNextDive) {
  Store().SetInt(game::StoredKeys::Coins, 7);
  LoadDive(R"([
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "CointsControl"}]},
      {"name": "Coin", "tag": "Coins", "position": [0, -5],
       "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}])"_json);
  Step();
  ASSERT_EQ(ManagerGame::PlayerCoints, 8);
  // One more than the lives left takes them below 0, whatever the fixture's number of lives is.
  Sub()->GetDamage(Sub()->Lives + 1);
  Step();
  ASSERT_TRUE(Dead());
  // With the balance in memory cleared, the 8 below can only come from the store: 7 and the one
  // coin.
  ManagerGame::PlayerCoints = 0;
  LoadDive(R"(
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "CointsControl"}]})"_json);
  Step();
  EXPECT_EQ(ManagerGame::PlayerCoints, 8);
}

TEST_F(PlayerDamageTest, DeathTriggersByName) {
  struct Case {
    const char* name;
    Cause cause;
  };
  const Case cases[] = {{"Pier", Cause::JumpedPier},
                        {"Sky", Cause::Skyrocket},
                        {"Kraken", Cause::Kraken},
                        {"PeepingTom", Cause::PeepingTom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cause is cleared before loading, so the one checked below must come from this trigger.
    ManagerGame::PlayerDie = Cause::NoFuel;
    LoadDive(scene_json::With(R"({"position": [8, -5],
       "components": [{"type": "BoxCollider2D", "size": [1, 4], "isTrigger": true}]})"_json, {{"name", c.name}}));
    EXPECT_NE(Sub(), nullptr);
    // The trigger's near edge is at 7.5 and the hull reaches 1.5 from its centre, so it starts
    // well clear and at x = 7 overlaps. The full lives do not matter here.
    Body()->MovePosition({7, -5});
    Step();
    EXPECT_EQ(ManagerGame::PlayerDie, c.cause);
    EXPECT_TRUE(Dead());
    EXPECT_EQ(Store().GetInt(game::StoredKeys::BestDepth), 5);
  }
}

TEST_F(PlayerDamageTest, HomeSpanchCollisionKills) {
  LoadDive(R"(
      {"name": "HomeSpanch", "position": [0, -5.6], "components": [{"type": "BoxCollider2D", "size": [1, 0.4]}]})"_json);
  // The obstacle's top at -5.4 is already inside the hull, whose bottom is at -5.5. The contact
  // comes while LoadDive runs, so the cause is set before any further step.
  EXPECT_EQ(ManagerGame::PlayerDie, Cause::SpanchBob);
  Step();
  EXPECT_TRUE(Dead());
}

TEST_F(PlayerDamageTest, BestDepthRoundsHalvesToEvenAndCountsOnlyDepthBelowTheSurface) {
  struct Case {
    float y;
    int stored;
    int after;
  };
  // 12.5 rounds to 12 and 13.5 to 14. A depth of 3 does not lower a stored 5, and a height of 2.5
  // or 6 above the surface records nothing.
  const Case cases[] = {
      {-12.5f, 12, 12}, {-13.5f, 12, 14}, {-2.5f, 1, 2}, {-3.4f, 5, 5}, {-40.2f, 0, 40},
      {2.5f, 0, 0},  {6.0f, 1, 1},     {0.0f, 0, 0},
  };
  LoadDive();
  for (const Case& c : cases) {
    Store().SetInt(game::StoredKeys::BestDepth, c.stored);
    Sub()->transform()->SetPosition({0, c.y});
    // Called without a step in between, so the hull has not sunk from the position just set.
    Sub()->SetRecord();
    EXPECT_EQ(Store().GetInt(game::StoredKeys::BestDepth), c.after) << c.y;
  }
}

TEST_F(PlayerDamageTest, FirstMissionTargetTurnsTheArrow) {
  LoadDive(R"(
      {"name": "Territory", "tag": "MissionTerritory1", "position": [0, 20]})"_json);
  eng::GameObject* arrow = scene().Find("Sheep/Arrow");
  EXPECT_EQ(arrow, nullptr) << "hidden without a target";
  auto event = eng::EventBus::CreateEvent("OnMission_1");
  ASSERT_TRUE(event);
  // The submarine subscribed when it became active. The event makes it pick the object tagged
  // MissionTerritory1 as its target, and the arrow is shown and turned in the following step.
  eng::EventBus::Trigger(*event);
  ASSERT_NE(Sub()->missionTarget.Get(), nullptr);
  EXPECT_EQ(Sub()->missionTarget->gameObject()->name, "Territory");
  Step();
  arrow = scene().Find("Sheep/Arrow");
  ASSERT_NE(arrow, nullptr);
  eng::Vec2 toTarget = (eng::Vec2{0, 20} - arrow->transform()->position().xy()).Normalized();
  // Both vectors have length 1, so a dot product of 1 means that the arrow's right side points
  // straight at the target.
  EXPECT_NEAR(eng::Vec2::Dot(arrow->transform()->right(), toTarget), 1, 1e-4);
}

}  // namespace
