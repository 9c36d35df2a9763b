/*
 * Follows a fuel barrel from the shot that hits it to its removal, and checks what its blast does
 * to a submarine inside the zone. The blast is played once with enough lives to survive it and
 * once without, where it ends in the death scene. The contact rule is tested apart from any scene
 * play, by tag alone.
 */
#include "game/weapons/fuel.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/manager_game.h"
#include "weapons/weapons_fixture.h"

using Cause = game::ManagerGame::TypeOfDie;

namespace {

// A barrel 3.5 units ahead of the submarine, inside the reach of its blast zone.
class FuelBarrelTest : public WeaponsTest {
 protected:
  void LoadWithBarrel() {
    LoadArmed({{"bullet", 10}}, R"(, {"template": "templates/items/fuel.json", "name": "Barrel", "position": [3.5, -5.3]})");
  }
  eng::GameObject* Barrel() { return scene().Find("Barrel"); }
  void ShootOnce() {
    PressFire();
    Tick();
    ReleaseFire();
  }
};

TEST_F(FuelBarrelTest, ShotBarrelShowsItsBlastAndGoesAfterAThirdOfASecond) {
  LoadWithBarrel();
  // The blast takes 20, so 30 lives leave 10 and the scene goes on long enough to see the barrel
  // removed. With the 3 lives of the dive scene the blast is fatal, as the next test uses.
  Sub()->Lives = 30;
  EXPECT_EQ(scene().Find("Barrel/BlastZone"), nullptr) << "hidden until the blast";
  ShootOnce();
  const double t0 = Now();
  ASSERT_NE(scene().Find("Barrel/BlastZone"), nullptr);
  EXPECT_TRUE(scene().Find("Barrel/Blast")->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_FALSE(Barrel()->GetComponentInChildren<eng::SpriteRenderer>(true)->enabled());
  EXPECT_FALSE(Barrel()->GetComponent<eng::BoxCollider2D>()->enabled());
  // The checks at 0.29 s and 0.31 s enclose the moment the barrel goes.
  RunUntil(t0 + 0.29);
  ASSERT_NE(Barrel(), nullptr);
  EXPECT_EQ(Sub()->Lives, 10) << "the submarine in the zone took 20";
  EXPECT_TRUE(Sub()->Boom);
  RunUntil(t0 + 0.31);
  EXPECT_EQ(Barrel(), nullptr);
  EXPECT_EQ(Sub()->Lives, 10) << "one blast, once";
}

TEST_F(FuelBarrelTest, FatalBlastIsADeathByExplosion) {
  LoadWithBarrel();
  ShootOnce();
  RunUntil(Now() + 0.1);
  EXPECT_EQ(game::ManagerGame::PlayerDie, Cause::Boom);
  EXPECT_EQ(scene().name(), "Die_Scene");
}

TEST_F(FuelBarrelTest, OnlyMissilesAndTorpedoTagsSetItOffByContact) {
  const std::pair<const char*, bool> cases[] = {
      {"Missile", true}, {"Torpedo", true}, {"ETorpedo", true}, {"Bullet", false}, {"Player", false}, {"Enemy", false}};
  // SetsOff is static and needs only the other object, so one bare probe with a changing tag
  // stands in for real contacts.
  eng::GameObject* probe = scene().CreateObject("Probe");
  for (auto [tag, setsOff] : cases) {
    probe->tag = tag;
    EXPECT_EQ(game::Fuel::SetsOff(*probe), setsOff) << tag;
  }
}

}  // namespace
