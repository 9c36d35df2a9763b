/*
 * Samples the random counts and fillings that new ammunition boxes and barrels draw, and checks
 * the tags and item definitions of the world item templates. A sample is taken by adding a
 * component, reading its value and destroying it again, with the generator seeded before each test
 * so that the tallies repeat. One test also makes the same template with and without an inventory
 * slot in the scene, since that decides whether a world item stays.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/random.h"
#include "engine/data/instantiate.h"
#include "game/inventory/collectable.h"
#include "game/inventory/tetris_slot.h"
#include "game/weapons/bullet.h"
#include "game/weapons/e_torpedo.h"
#include "game/weapons/fuel.h"
#include "game/weapons/torpedo.h"
#include "weapons/weapons_fixture.h"

namespace {

class AmmunitionBoxTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    eng::Random::Seed(20240611);
    engine().NewEmptyScene();
  }
  // How often each count comes up in DRAWS new boxes.
  template <class Box>
  std::map<int, int> Tally(int draws) {
    std::map<int, int> seen;
    eng::GameObject* o = scene().CreateObject("Boxes");
    for (int i = 0; i < draws; ++i) {
      Box* box = o->AddComponent<Box>();
      ++seen[box->CountBullet];
      eng::Destroy(box);
      // Runs a frame after every 1000 draws, so 10000 draws take ten frames and not one each.
      if (i % 1000 == 999) Step();
    }
    return seen;
  }
};

// A uniform draw rounded to the nearest count: every count from 1 to TOP comes up, and
// the two end counts, which own only half a unit of the range each, half as often.
void ExpectRoundedUniform(const std::map<int, int>& seen, int top, int draws) {
  // The map is sorted by count, so its two ends are the smallest and largest count drawn; once
  // both are right, a size of top means that no count between them is absent.
  ASSERT_EQ(seen.begin()->first, 1);
  ASSERT_EQ(seen.rbegin()->first, top);
  ASSERT_EQ(static_cast<int>(seen.size()), top) << "every count from 1 to " << top;
  // The range from 1 to top is top - 1 units long, so an inner count expects draws / (top - 1)
  // hits: 10000 / 99 is about 101 for bullets and 4000 / 19 about 211 for torpedoes. An end count
  // expects half of that.
  const double unit = static_cast<double>(draws) / (top - 1);
  for (auto [count, times] : seen) {
    if (count == 1 || count == top)
      EXPECT_NEAR(times / unit, 0.5, 0.2) << "count " << count;
    else
      EXPECT_NEAR(times / unit, 1.0, 0.35) << "count " << count;
  }
}

TEST_F(AmmunitionBoxTest, CountsAreRoundedUniformDraws) {
  ExpectRoundedUniform(Tally<game::Bullet>(10000), 100, 10000);
  ExpectRoundedUniform(Tally<game::Torpedo>(4000), 20, 4000);
  ExpectRoundedUniform(Tally<game::ETorpedo>(4000), 20, 4000);
}

TEST_F(AmmunitionBoxTest, DroppedBoxKeepsTheCountItIsGivenWhereThereIsAnInventory) {
  eng::Ref<eng::GameObject> stray = eng::InstantiatePath("templates/items/torpedo.json", {0, -10});
  Step();
  EXPECT_FALSE(stray) << "a world item removes itself from a scene without inventory";

  eng::GameObject* bag = scene().CreateObject("Bag");
  bag->tag = "PlayerInventory";
  bag->AddComponent<game::TetrisSlot>();
  eng::GameObject* box = eng::InstantiatePath("templates/items/torpedo.json", {0, -10});
  // 37 lies above the 20 that a torpedo box can draw, so a second draw in the frames below could
  // not produce it by chance.
  box->GetComponent<game::Torpedo>()->CountBullet = 37;
  Step(3);
  EXPECT_EQ(box->GetComponent<game::Torpedo>()->CountBullet, 37) << "drawn once, when made";
}

TEST_F(AmmunitionBoxTest, WorldItemsCarryTheirTagAndItemDefinition) {
  const std::pair<const char*, const char*> items[] = {
      {"bullet", "Bullet"}, {"torpedo", "Torpedo"}, {"etorpedo", "ETorpedo"}, {"fuel", "Fuel"}};
  for (auto [file, id] : items) {
    eng::GameObject* o = eng::InstantiatePath(std::string("templates/items/") + file + ".json", {0, -10});
    EXPECT_EQ(o->tag, id);
    auto* c = o->GetComponent<game::collectable>();
    ASSERT_TRUE(c && c->itemTetris) << file;
    EXPECT_EQ(c->itemTetris->itemID, id);
  }
}

TEST_F(AmmunitionBoxTest, BarrelFillingsSpreadOverTheWholeRange) {
  // Both start at the wrong end of the range, so the closing checks pass only if some draw came
  // within 1 of each limit.
  float low = 100, high = 0;
  eng::GameObject* o = scene().CreateObject("Barrels");
  for (int i = 0; i < 2000; ++i) {
    game::Fuel* barrel = o->AddComponent<game::Fuel>();
    const float f = barrel->Filling;
    ASSERT_GE(f, 0);
    ASSERT_LE(f, 100);
    low = std::min(low, f);
    high = std::max(high, f);
    eng::Destroy(barrel);
    if (i % 1000 == 999) Step();
  }
  EXPECT_LT(low, 1);
  EXPECT_GT(high, 99);
}

}  // namespace
