#include <gtest/gtest.h>

#include "weapons/weapons_fixture.h"

namespace {

// The story makes each of its items once a dive: a stray torpedo must not be able to
// take the chapter's barrel away before it is taken.
class StoryItemsTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    for (const char* part : {"templates/story", "art/story", "data/items"}) CopyAsset(part);
  }
};

TEST_F(StoryItemsTest, ATorpedoFliesThroughTheExpeditionBarrelAndLeavesItWhole) {
  LoadArmed({{"torpedo", 3}}, R"({"template": "templates/story/expedition_barrel.json", "position": [5, -5.3]})"_json);
  PressFire();
  Tick();
  ReleaseFire();
  const double t0 = Now();
  ASSERT_NE(scene().Find("Torpedo"), nullptr);
  RunUntil(t0 + 2.5);
  EXPECT_EQ(scene().Find("Torpedo"), nullptr) << "the torpedo has run its course";
  eng::GameObject* barrel = scene().Find("ExpeditionFuel");
  ASSERT_NE(barrel, nullptr);
  EXPECT_FALSE(scene().Find("ExpeditionFuel/BlastZone")) << "it never went off";
}

}  // namespace
