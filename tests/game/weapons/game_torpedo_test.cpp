/*
 * Takes torpedoes through flight, blast and removal, either launched from the submarine or placed
 * from their templates. A torpedo counts as flying while its child Body can be found; once that is
 * gone the blast has begun, and the object itself stays a while longer. Times are therefore
 * measured first from the launch and then from the blast. Where only the blast matters,
 * EndResourse is called directly to set it off at a chosen place.
 */
#include "game/weapons/game_torpedo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/instantiate.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system.h"
#include "game/creatures/bass.h"
#include "game/creatures/flesh.h"
#include "weapons/weapons_fixture.h"

namespace {

class GameTorpedoTest : public WeaponsTest {
 protected:
  // Launches one torpedo from a stack of five and returns the time it left.
  double Launch() {
    // The launch time is read after the tick that fired, so flight times leave out that tick.
    PressFire();
    Tick();
    ReleaseFire();
    return Now();
  }
  eng::GameObject* Torpedo() { return scene().Find("Torpedo"); }
  bool Flying() { return scene().Find("Torpedo/Body") != nullptr; }
  // The solid circle and the blast circle are the same type of collider, and only isTrigger tells
  // them apart. The torpedo must still exist when this is called.
  bool BlastOn() {
    for (auto* c : Torpedo()->GetComponents<eng::CircleCollider2D>())
      if (c->isTrigger) return c->enabled();
    return false;
  }
  // Runs until the torpedo's body is gone (its blast) or LIMIT.
  void RunUntilBlast(double limit) {
    while (Flying() && Now() < limit) Tick();
  }
  // An enemy at X with a box collider and COMPONENTS (one or an array).
  static scene_json::Json Fish(float x, const scene_json::Json& components) {
    scene_json::Json fish = R"({"id": "fish", "name": "Fish", "tag": "Enemy",
      "components": [{"type": "BoxCollider2D", "size": [1, 1]}], "children": [{"name": "Body"}]})"_json;
    fish["position"] = {x, -5.3};
    fish["components"] = scene_json::Objects({fish["components"], components});
    return fish;
  }
};

TEST_F(GameTorpedoTest, EveryTorpedoTemplateIsAMissileWithABlastAndABody) {
  // No frame is run in this test, so the checks see each template as it was instantiated, before
  // it moves or touches anything.
  engine().NewEmptyScene();
  for (const char* file : {"torpedo", "etorpedo", "enemy_torpedo"}) {
    SCOPED_TRACE(file);
    eng::GameObject* o = eng::InstantiatePath(std::string("templates/weapons/") + file + ".json", {0, -20});
    EXPECT_EQ(o->tag, "Missile") << "so that torpedoes pass each other and set barrels off";
    auto* t = o->GetComponent<game::GameTorpedo>();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->speed, 0);
    EXPECT_EQ(t->Damage, 20);
    EXPECT_TRUE(t->Picture && t->boomObj1);
    EXPECT_FALSE(t->boomObj1->playOnAwake);
    int solid = 0, blast = 0;
    for (auto* c : o->GetComponents<eng::CircleCollider2D>()) (c->isTrigger ? blast : solid) += 1;
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(blast, 1);
  }
}

TEST_F(GameTorpedoTest, RunsItsSpeedForOneSecondThenBlowsUpWhereItIsAndGoesASecondLater) {
  LoadArmed({{"torpedo", 5}});
  const double t0 = Launch();
  ASSERT_NE(Torpedo(), nullptr);
  EXPECT_EQ(Torpedo()->transform()->angle(), 0) << "launched with the muzzle's rotation";
  const float speed = Torpedo()->GetComponent<game::GameTorpedo>()->speed;
  EXPECT_EQ(speed, 14);
  EXPECT_FALSE(BlastOn());
  RunUntilBlast(t0 + 3);
  EXPECT_NEAR(Now() - t0, 1, 0.02);
  const float x = Torpedo()->transform()->position().x;
  // At speed 14 a run of one second leads from x = 1.5 to about 15.5. The tolerance is the
  // distance covered in one physics step, since the run can end a step early or late.
  EXPECT_NEAR(x - kMuzzle.x, speed, speed * eng::Time::fixedDeltaTime + 1e-3);
  EXPECT_NEAR(Torpedo()->transform()->position().y, kMuzzle.y, 1e-4) << "straight";
  EXPECT_TRUE(BlastOn());
  EXPECT_TRUE(scene().Find("Torpedo/Blast")->GetComponent<eng::ParticleSystem>()->isPlaying());
  const double blast = Now();
  // The checks at 0.95 s and 1.01 s enclose the removal one second after the blast. In between, x
  // must not have changed at all, hence the exact comparison.
  RunUntil(blast + 0.95);
  ASSERT_NE(Torpedo(), nullptr);
  EXPECT_EQ(Torpedo()->transform()->position().x, x) << "stopped";
  RunUntil(blast + 1.01);
  EXPECT_EQ(Torpedo(), nullptr);
}

TEST_F(GameTorpedoTest, BlastDamagesEveryFishComponentOfAnEnemyOnce) {
  LoadArmed({{"torpedo", 5}}, Fish(6, R"([
    {"type": "Flesh", "Lives": 25, "Appearance": "fish/Body"},
    {"type": "Bass", "Lives": 25, "Picture": "fish/Body"}])"_json));
  const double t0 = Launch();
  RunUntilBlast(t0 + 1);
  // The fish's near face is 4 units from the muzzle, under 0.3 s of travel at speed 14, so a limit
  // of 0.5 s clearly separates a contact from a full run of one second.
  ASSERT_LT(Now() - t0, 0.5) << "blown up on contact, not at the end of its run";
  // Damage is read a tick after the body is gone. Flesh and Bass each lose 20 of their own 25
  // lives, though they sit on the same object.
  Tick();
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Flesh>()->Lives, 5);
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Bass>()->Lives, 5);
  EXPECT_EQ(Sub()->Lives, 3);
  const double blast = Now();
  // After a contact the torpedo goes 0.8 s after its blast, sooner than the full second that
  // follows a run that simply ended.
  RunUntil(blast + 0.75);
  EXPECT_NE(Torpedo(), nullptr);
  RunUntil(blast + 0.85);
  EXPECT_EQ(Torpedo(), nullptr) << "gone 0.8 s after the blast";
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Bass>()->Lives, 5);
}

TEST_F(GameTorpedoTest, SecondBlastOnADyingFishLeavesNoSecondReward) {
  LoadArmed({}, Fish(6, R"({"type": "Bass", "Picture": "fish/Body", "Coins": "templates/items/coin.json"})"_json));
  // The two torpedoes stand one unit to either side of the fish at x = 6 and are set off before
  // the next frame, so both blasts reach it while it is still there.
  for (float x : {5.0f, 7.0f})
    eng::InstantiatePath("templates/weapons/torpedo.json", {x, -5.3f})->GetComponent<game::GameTorpedo>()->EndResourse();
  Tick(3);
  // Both blasts count, taking the default 2 lives to -38, but only one coin may appear.
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Bass>()->Lives, 2 - 2 * 20);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Coins").size(), 1u);
  EXPECT_EQ(scene().Find("Fish/Body"), nullptr);
}

TEST_F(GameTorpedoTest, OnlyContactsWithOtherTagsSetItOff) {
  const std::pair<const char*, bool> cases[] = {
      {"Ground", false}, {"Untagged", false}, {"Missile", false}, {"Player", false}, {"Enemy", true}, {"Chest", true}};
  for (auto [tag, setsOff] : cases) {
    SCOPED_TRACE(tag);
    LoadArmed({{"torpedo", 5}}, scene_json::With(R"({"name": "Wall", "position": [5, -5.3],
       "components": [{"type": "BoxCollider2D", "size": [1, 6]}]})"_json, {{"tag", tag}}));
    const double t0 = Launch();
    RunUntilBlast(t0 + 2);
    // The wall's near face at 4.5 is 3 units from the muzzle, about 0.21 s at speed 14, which the
    // tolerance of 0.1 covers. With a tag that does not set it off, the torpedo is stopped by the
    // solid wall and blows up there when its second is over.
    EXPECT_NEAR(Now() - t0, setsOff ? 0.25 : 1.0, 0.1);
    EXPECT_LT(Torpedo()->transform()->position().x, 5) << "held at the wall";
  }
}

// Only the blast circle reaches out: the nose passing through a coin, or through any
// other trigger area, sets nothing off.
TEST_F(GameTorpedoTest, ItsNosePassesTriggerAreasAndFliesItsFullRun) {
  const char* areas[] = {
      R"({"template": "templates/items/coin.json", "position": [5, -5.3]})",
      R"({"name": "Zone", "tag": "Chest", "position": [5, -5.3],
          "components": [{"type": "BoxCollider2D", "size": [1, 6], "isTrigger": true}]})",
  };
  for (const char* area : areas) {
    SCOPED_TRACE(area);
    LoadArmed({{"torpedo", 5}}, scene_json::Json::parse(area));
    const double t0 = Launch();
    RunUntilBlast(t0 + 2);
    EXPECT_NEAR(Now() - t0, 1.0, 0.03) << "it blew up only where its run ended";
    // An unhindered run ends near x = 15.5, so passing 10 leaves plenty of room.
    EXPECT_GT(Torpedo()->transform()->position().x, 5 + 5) << "well past the area";
  }
}

TEST_F(GameTorpedoTest, BlastAroundTheSubmarineLeavesItUnharmed) {
  LoadArmed({});
  // The hull's top is at -5 + 0.5 = -4.5, so the torpedo's centre is 0.9 above it when it blows
  // up.
  auto* torpedo = eng::InstantiatePath("templates/weapons/torpedo.json", {0, -3.6f});
  torpedo->GetComponent<game::GameTorpedo>()->EndResourse();
  RunUntil(Now() + 0.5);
  EXPECT_EQ(Sub()->Lives, 3);
  EXPECT_FALSE(Sub()->Boom);
}

TEST_F(GameTorpedoTest, TorpedoSetsOffABarrel) {
  LoadArmed({{"etorpedo", 3}}, R"({"template": "templates/items/fuel.json", "position": [6, -5.3]})"_json);
  const double t0 = Launch();
  // This torpedo is named ETorpedo, which the helpers looking for "Torpedo" would not find. The
  // loop below therefore waits for the barrel's blast zone and gives up after one second.
  ASSERT_NE(scene().Find("ETorpedo"), nullptr);
  while (!scene().Find("Fuel/BlastZone") && Now() < t0 + 1) Tick();
  // The barrel's near face is at 5.6 and the torpedo's nose starts at 1.5 + 0.5 = 2, so 3.6 units
  // at speed 18 take 0.2 s.
  EXPECT_NEAR(Now() - t0, (6 - 0.4 - (kMuzzle.x + 0.5)) / 18, 0.03) << "blown up at the torpedo's touch";
  RunUntil(Now() + 0.29);
  EXPECT_NE(scene().FindWithTag("Fuel"), nullptr);
  RunUntil(Now() + 0.02);
  EXPECT_EQ(scene().FindWithTag("Fuel"), nullptr) << "gone 0.3 s after";
}

}  // namespace
