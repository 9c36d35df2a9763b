#include <gtest/gtest.h>

#include "creatures/creature_fixture.h"
#include "engine/path/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "game/creatures/radar.h"

namespace {

class RadarTest : public CreatureTest {};

// The submarine's radar, a trigger area of radius 6 where it stands, keeps the last creature
// that came in and forgets it when a creature leaves.
TEST_F(RadarTest, HoldsTheLastCreatureThatEnteredUntilOneLeaves) {
  LoadSea({0, kSeaY}, R"(
      {"name": "RadarArea", "position": [0, -10], "layer": 30,
       "components": [{"type": "CircleCollider2D", "radius": 6, "isTrigger": true}, {"type": "Radar"}]})"_json);
  auto* radar = scene().Find("RadarArea")->GetComponent<game::Radar>();
  eng::GameObject* octopus = Spawn("templates/creatures/octopus.json", {-20, kSeaY});
  octopus->GetComponent<eng::PathAgent>()->canMove = false;  // placed by the test alone
  eng::GameObject* rock = scene().CreateObject("Rock");
  rock->transform()->SetPosition({-20, kSeaY + 5, 0});
  rock->AddComponent<eng::Rigidbody2D>()->gravityScale = 0;
  rock->AddComponent<eng::BoxCollider2D>();
  Step();
  EXPECT_EQ(radar->Target, nullptr);

  rock->transform()->SetPosition({4, kSeaY + 2, 0});
  Step(2);
  EXPECT_EQ(radar->Target, nullptr) << "not a creature";
  octopus->transform()->SetPosition({-4, kSeaY, 0});
  Step(2);
  EXPECT_EQ(radar->Target, octopus->transform());
  rock->transform()->SetPosition({-20, kSeaY + 5, 0});
  Step(2);
  EXPECT_EQ(radar->Target, octopus->transform()) << "a rock leaving clears nothing";
  octopus->transform()->SetPosition({-20, kSeaY, 0});
  Step(2);
  EXPECT_EQ(radar->Target, nullptr);
}

}  // namespace
