/*
 * Checks the Flesh shark: its five lives, the blood effect at each hit, its single reward, its
 * removal with and without a monster cell, and its reaction to the player's death. Each test loads
 * the sea, spawns the shark and calls its components directly, then steps the engine where removal
 * or path following has to catch up. The cell link decides how the dead body goes: without one it
 * fades after about half a second, with one it leaves by the next step.
 */
#include "game/creatures/flesh.h"

#include <gtest/gtest.h>

#include "creatures/creature_fixture.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "game/creatures/creature_rules.h"
#include "game/world/monstr_cell_manager.h"

namespace {

class FleshTest : public CreatureTest {
 protected:
  static constexpr const char* kShark = "templates/creatures/flesh_shark.json";
};

TEST_F(FleshTest, EachBulletTakesALifeAndBleedsWhereItHit) {
  LoadSea({40, kSeaY});
  eng::GameObject* o = Spawn(kShark, {-5, kSeaY});
  eng::Ref<eng::GameObject> shark(o);
  auto* flesh = o->GetComponent<game::Flesh>();
  auto* blood = o->transform()->Find("Blood")->GetComponent<eng::ParticleSystem>();
  EXPECT_FALSE(blood->isPlaying());
  EXPECT_FALSE(o->transform()->Find("Boom")->GetComponent<eng::ParticleSystem>()->isPlaying());
  // LIVES is the count expected after the hit, so the first pass goes from 5 to 4 and the last
  // leaves 1. It also shifts the hit point, from x = -5.1 to -5.4, so that a blood effect left at
  // its previous place would be noticed.
  for (int lives = 4; lives >= 1; --lives) {
    const eng::Vec3 hit{-5.5f + lives * 0.1f, kSeaY + 0.2f, 0};
    flesh->GetDamage(1);
    flesh->ShowBlood(hit, {1, 1, 1});
    EXPECT_EQ(flesh->Lives, lives);
    EXPECT_EQ(blood->transform()->position(), hit);
    EXPECT_TRUE(blood->isPlaying());
    const eng::Vec2 towards = (eng::Vec2{1, 1} - hit.xy()).Normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(eng::Vec2::Dot(blood->transform()->right(), towards), 1, 1e-5) << "turned to face (1, 1)";
    Step();
  }
  EXPECT_EQ(Coins(), 0);
  flesh->GetDamage(1);
  EXPECT_FALSE(o->transform()->Find("Body")->gameObject()->activeSelf());
  EXPECT_FALSE(o->GetComponent<eng::PolygonCollider2D>()->enabled());
  EXPECT_TRUE(o->transform()->Find("Boom")->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_EQ(Coins(), 1);
  flesh->GetDamage(20);
  EXPECT_EQ(Coins(), 1) << "dying already";
  Seconds(0.52);
  EXPECT_FALSE(shark) << "gone without a monster cell as well";
}

TEST_F(FleshTest, DeathReleasesItsMonsterCellOnce) {
  LoadSea({40, kSeaY});
  eng::GameObject* o = Spawn(kShark, {-5, kSeaY});
  eng::Ref<eng::GameObject> shark(o);
  game::CellGameArea cell;
  // The cell lists the shark and the shark's manager links back to the cell; death has to undo
  // both sides.
  cell.CreateMonster.emplace_back(o);
  auto* link = o->GetComponent<game::MonstrCellManager>();
  ASSERT_TRUE(link) << "the shark template carries its cell manager";
  link->ParentCell = eng::RecordRef<game::CellGameArea>(&cell);
  auto* flesh = o->GetComponent<game::Flesh>();
  // Leaves one life, 5 - 4 = 1, to show that damage alone does not release the cell.
  flesh->GetDamage(4);
  EXPECT_EQ(cell.CreateMonster.size(), 1u);
  flesh->GetDamage(1);
  EXPECT_TRUE(cell.CreateMonster.empty());
  EXPECT_FALSE(link->ParentCell);
  // The link is already empty here, so another hit on the dead shark has no cell to release a
  // second time.
  flesh->GetDamage(1);
  Step();
  EXPECT_FALSE(shark) << "the cell manager removed it at the end of the frame";
}

// Sight sets the chase target of every creature; only Flesh gives it up when the
// submarine dies, and only while it lives.
TEST_F(FleshTest, PlayerDeathClearsTheTargetsOfFleshOnly) {
  LoadSea({0, kSeaY});
  eng::GameObject* shark = Spawn(kShark, {-6, kSeaY});
  eng::GameObject* bass = Spawn("templates/creatures/bass.json", {5, kSeaY});
  // One subscriber with both creatures present: the shark listens for the event and the bass does
  // not. The count of 0 at the end shows that destroying the shark also ends its subscription.
  EXPECT_EQ(eng::EventBus::SubscriberCount("OnPlayerDeath"), 1);
  EXPECT_EQ(TargetOf(shark), SubObject()->transform());
  EXPECT_EQ(TargetOf(bass), SubObject()->transform());
  EXPECT_TRUE(shark->transform()->Find("Body")->GetComponent<eng::Animator>()->GetBool("calmSwiming"));

  auto e = eng::EventBus::CreateEvent("OnPlayerDeath");
  eng::EventBus::Trigger(*e);
  EXPECT_EQ(TargetOf(shark), nullptr);
  EXPECT_EQ(TargetOf(bass), SubObject()->transform());
  Seconds(1);
  EXPECT_FALSE(shark->GetComponent<eng::PathAgent>()->hasDestination()) << "it stopped chasing";

  eng::Destroy(shark);
  Step();
  EXPECT_EQ(eng::EventBus::SubscriberCount("OnPlayerDeath"), 0);
}

}  // namespace
