#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "creatures/creature_fixture.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/creatures/appearence.h"
#include "game/world/cell_grid.h"
#include "game/world/generator.h"

namespace {

// The shipped templates that the cell table populates the sea with, made by a real
// generator: every copy stands turned a quarter about z, and the templates are
// authored for it, so what the player sees and touches is level.
class TurnedCopiesTest : public CreatureTest {
 protected:
  static constexpr eng::Vec2 kSub{-23, -13};  // its probe area reaches x 5
  static constexpr eng::Vec2 kAt{-5, -13};    // 18 from the submarine, out of every sight

  void SetUp() override {
    CreatureTest::SetUp();
    CopyAsset("data/items");
  }

  // Loads the sea with a generator whose table holds TEMPLATE at kAt, and returns the copy.
  eng::GameObject* Generate(const std::string& templ) {
    // Data assets load once per process: a table file of its own for each template.
    const std::string table = "data/cells/" + std::filesystem::path(templ).stem().string() + ".json";
    WriteAsset(table, R"({"type": "GameCell", "gameCell": [{"Coordinate": [-5, -15], "StepGrid": 10, "ID": )" +
                          std::to_string(game::cell_grid::ProbeId({-5, -15})) + R"(, "monster": [{"Monster": ")" +
                          templ + R"(", "position": [-5, -13], "Regenerateble": true}]}]})");
    scene_json::Json objects = R"([
      {"name": "World", "components": [{"type": "Generator", "StepGrid": 10, "Player": "sub"}]},
      {"name": "Bag", "tag": "PlayerInventory", "components": [{"type": "TetrisSlot"}]}])"_json;
    objects[0]["components"][0]["W_GameCell"] = table;
    LoadSea(kSub, objects);
    Step();
    const auto* generator = scene().FindObjectOfType<game::Generator>();
    const auto& made = generator->W_GameCell.Get()->gameCell[0].CreateMonster;
    return made.empty() ? nullptr : made[0].Get();
  }

  // The art's axes in the world, after its flips and the signs of its scale.
  struct Look {
    eng::Vec2 right, up;
  };
  static Look LookOf(const eng::SpriteRenderer& sprite) {
    const eng::Vec2 scale = sprite.transform()->lossyScale();
    const float mx = sprite.flipX != (scale.x < 0) ? -1.0f : 1.0f;
    const float my = sprite.flipY != (scale.y < 0) ? -1.0f : 1.0f;
    return {sprite.transform()->right() * mx, sprite.transform()->up() * my};
  }
  static void ExpectUpright(const eng::SpriteRenderer& sprite) {
    const Look look = LookOf(sprite);
    EXPECT_NEAR(std::fabs(look.right.x), 1, 1e-3) << "the art lies level";
    EXPECT_NEAR(look.up.y, 1, 1e-3) << "and upright";
  }
  // The solid shape covers the art along both of its axes and no more than that.
  static void ExpectSolidMatchesArt(const eng::GameObject& o, const eng::SpriteRenderer& sprite) {
    const eng::Vec2 at = o.transform()->position().xy();
    const eng::Vec2 half = sprite.size * 0.5f;
    const eng::LayerMask solid = eng::LayerMask::Of(o.layer);
    for (float side : {-1.0f, 1.0f}) {
      EXPECT_NE(eng::Physics2D::OverlapPoint(at + eng::Vec2{side * 0.6f * half.x, 0}, solid), nullptr);
      EXPECT_NE(eng::Physics2D::OverlapPoint(at + eng::Vec2{0, side * 0.6f * half.y}, solid), nullptr);
      EXPECT_EQ(eng::Physics2D::OverlapPoint(at + eng::Vec2{side * 1.3f * half.x, 0}, solid), nullptr);
      EXPECT_EQ(eng::Physics2D::OverlapPoint(at + eng::Vec2{0, side * 1.3f * half.y}, solid), nullptr);
    }
  }
};

TEST_F(TurnedCopiesTest, AGeneratedFishStandsTurnedAndSwimsLevelFacingItsWay) {
  for (const char* name : {"little_fish1", "little_fish2", "bass", "tuna", "octopus", "shark", "scary_fish",
                           "flesh_shark", "orca"}) {
    SCOPED_TRACE(name);
    eng::GameObject* fish = Generate(std::string("templates/creatures/") + name + ".json");
    ASSERT_NE(fish, nullptr);
    EXPECT_FLOAT_EQ(fish->transform()->angle(), game::Generator::kCopyTurn);
    auto* sprite = fish->GetComponentInChildren<eng::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    ExpectUpright(*sprite);
    ExpectSolidMatchesArt(*fish, *sprite);

    for (float toX : {20.0f, -25.0f}) {
      SCOPED_TRACE(toX);
      const eng::Vec2 from = fish->transform()->position().xy();
      fish->GetComponent<eng::DestinationSetter>()->target = Marker({toX, kAt.y});
      Seconds(1.5);
      const eng::Vec2 to = fish->transform()->position().xy();
      EXPECT_GT((to.x - from.x) * (toX - from.x), 1) << "it swims towards the marker";
      EXPECT_LT(std::fabs(to.y - from.y), 1) << "level, within a node of its path";
      ExpectUpright(*sprite);
      EXPECT_EQ(LookOf(*sprite).right.x > 0, toX > from.x) << "facing its way";
      if (fish->GetComponentInChildren<game::Appearence>()) {
        EXPECT_NEAR(std::fabs(eng::Mathf::DeltaAngle(fish->transform()->angle(),
                                                     game::Generator::kCopyTurn + (toX > from.x ? 0 : 180))),
                    0, 20)
            << "a turning fish turns its root from the quarter turn";
      } else {
        EXPECT_FLOAT_EQ(fish->transform()->angle(), game::Generator::kCopyTurn) << "the rest never turn";
      }
    }
  }
}

TEST_F(TurnedCopiesTest, GeneratedPickupsAndRocksLieLevelWithTheirMarkerAbove) {
  for (const char* path : {"templates/items/fuel.json", "templates/items/bullet.json", "templates/items/torpedo.json",
                           "templates/items/etorpedo.json", "templates/items/buoy.json", "templates/world/rock.json"}) {
    SCOPED_TRACE(path);
    eng::GameObject* o = Generate(path);
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->transform()->angle(), game::Generator::kCopyTurn);
    auto* sprite = o->GetComponentInChildren<eng::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    ExpectUpright(*sprite);
    ExpectSolidMatchesArt(*o, *sprite);
    if (eng::Transform* marker = o->transform()->Find("Reach/Marker")) {
      EXPECT_NEAR(marker->position().x, kAt.x, 1e-3);
      EXPECT_GT(marker->position().y, kAt.y + 0.5f) << "the reach marker shows above the item";
    }
  }
}

}  // namespace
