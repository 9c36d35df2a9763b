/*
 * Steps small simulated seas to check two behaviours: what a fish takes as its target, and how a
 * creature's body and animation follow its agent's heading. Each test spawns a creature from a
 * template, changes one thing, runs some frames and then reads back the target, the animator state
 * or the body's scale. Orientation is judged by LookOf from flips, scale and world angle together,
 * so it does not matter which of them mirrored the art.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "creatures/creature_fixture.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/creatures/appearence.h"

namespace {

class SightTest : public CreatureTest {
 protected:
  // How the sprite renderer shows the art (which faces right): mirrored in its own axes
  // by its flips and the signs of its lossy scale, then turned by its world angle.
  struct Look {
    bool facesRight, upright;
  };
  static Look LookOf(const eng::SpriteRenderer& sprite) {
    const eng::Vec2 scale = sprite.transform()->lossyScale();
    // A flip and a negative scale cancel out: flipX set with scale.x at -1 compares true with
    // true, so mx is 1, while either one alone gives -1.
    const float mx = sprite.flipX != (scale.x < 0) ? -1.0f : 1.0f;
    const float my = sprite.flipY != (scale.y < 0) ? -1.0f : 1.0f;
    const eng::Vec2 right = sprite.transform()->right(), up = sprite.transform()->up();
    // The 0.5 limit accepts a tilt of just under 60 degrees (cos 60 = 0.5); art standing on its
    // side has both components near 0 and counts as neither facing right nor upright.
    return {(right * mx).x > 0.5f, (up * my).y > 0.5f};
  }
};

TEST_F(SightTest, ChasesTheSubmarineOrAGratingItSeesAndNothingElse) {
  struct Case {
    const char* tag;
    bool chased;
  };
  const Case cases[] = {{"Player", true}, {"Fence", true}, {"Enemy", false}, {"Untagged", false}, {"Coins", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // A new sea for each tag, because a target once taken is kept and would spoil the next case.
    LoadSea({40, kSeaY});
    eng::GameObject* fish = Spawn("templates/creatures/tuna.json", {-5, kSeaY});
    eng::GameObject* thing = scene().CreateObject("Thing");
    thing->tag = c.tag;
    thing->transform()->SetPosition({-5, kSeaY + 20, 0});
    // Kinematic, so gravity does not pull it away from where the test puts it.
    thing->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::BodyType::Kinematic);
    thing->AddComponent<eng::BoxCollider2D>();
    Step();
    EXPECT_EQ(TargetOf(fish), nullptr);
    thing->transform()->SetPosition({0, kSeaY, 0});  // 5 units away, inside its sight of 7
    Step(2);
    EXPECT_EQ(TargetOf(fish), c.chased ? thing->transform() : nullptr);
    thing->transform()->SetPosition({-5, kSeaY + 20, 0});
    Step(2);
    EXPECT_EQ(TargetOf(fish), c.chased ? thing->transform() : nullptr) << "leaving does not clear the target";
  }
}

// The animated creatures turn whenever their agent changes between heading left and
// right; the turning clip's end flips the body to the new side.
TEST_F(SightTest, AppearenceTurnsWithItsAgentAndFlipsTheBodyWhenTheTurnEnds) {
  for (const char* path : {"templates/creatures/little_fish2.json", "templates/creatures/flesh_shark.json"}) {
    SCOPED_TRACE(path);
    LoadSea({40, kSeaY});
    eng::GameObject* o = Spawn(path, {-10, kSeaY});
    eng::Transform* body = o->transform()->Find("Body");
    auto* look = body->GetComponent<game::Appearence>();
    auto* anim = body->GetComponent<eng::Animator>();
    auto* sprite = body->GetComponent<eng::SpriteRenderer>();
    // Without a destination the creature settles into its rest state, the baseline for both turns.
    Seconds(0.5);
    EXPECT_FALSE(look->headsRight());
    EXPECT_FALSE(anim->GetBool("turning")) << "at rest it already faces left";
    EXPECT_EQ(anim->currentStateName(), "Rest");
    EXPECT_EQ(body->localScale(), (eng::Vec2{1, 1}));
    EXPECT_FALSE(LookOf(*sprite).facesRight);
    EXPECT_TRUE(LookOf(*sprite).upright);

    o->GetComponent<eng::DestinationSetter>()->target = Marker({5, kSeaY});
    // Three frames are enough to start the turn but not to finish it, which lets the test see the
    // clip running with the body still unflipped.
    Step(3);
    EXPECT_TRUE(look->headsRight());
    EXPECT_TRUE(anim->GetBool("turning"));
    EXPECT_EQ(anim->currentStateName(), "Turn");
    EXPECT_EQ(body->localScale(), (eng::Vec2{1, 1})) << "flipped only at the turn's end";
    Seconds(0.4);
    EXPECT_FALSE(anim->GetBool("turning"));
    EXPECT_EQ(anim->currentStateName(), "Swim");
    // The mirror is on y, not x, because the whole creature is rotated to its heading; LookOf
    // below confirms that this leaves the art upright.
    EXPECT_EQ(body->localScale(), (eng::Vec2{1, -1}));
    // The template stands a quarter turned while it heads right.
    EXPECT_NEAR(std::fabs(eng::Mathf::DeltaAngle(o->transform()->angle(), 90)), 0, 20)
        << "the agent turned the creature to the right";
    EXPECT_TRUE(LookOf(*sprite).facesRight);
    EXPECT_TRUE(LookOf(*sprite).upright);

    o->GetComponent<eng::DestinationSetter>()->target = Marker({-25, kSeaY});
    Seconds(1.5);
    EXPECT_FALSE(look->headsRight());
    EXPECT_EQ(body->localScale(), (eng::Vec2{1, 1}));
    // DeltaAngle takes the shortest way round, so an angle of 270 also matches -90.
    EXPECT_NEAR(std::fabs(eng::Mathf::DeltaAngle(o->transform()->angle(), -90)), 0, 20);
    EXPECT_FALSE(LookOf(*sprite).facesRight);
    EXPECT_TRUE(LookOf(*sprite).upright);
  }
}

TEST_F(SightTest, SeeingMakesTheAnimationSwimCalmlyAndEatingPlaysUntilStopped) {
  LoadSea({40, kSeaY});
  eng::GameObject* o = Spawn("templates/creatures/flesh_shark.json", {-10, kSeaY});
  eng::Transform* body = o->transform()->Find("Body");
  auto* look = body->GetComponent<game::Appearence>();
  auto* anim = body->GetComponent<eng::Animator>();
  look->SeeTarget();
  Step();
  EXPECT_EQ(anim->currentStateName(), "CalmSwim");
  look->Eat(true);
  Step();
  EXPECT_EQ(anim->currentStateName(), "Eat");
  // Ending the meal returns to CalmSwim and not to Swim, so the calm set by SeeTarget has to
  // outlast Eat.
  look->Eat(false);
  Step();
  EXPECT_EQ(anim->currentStateName(), "CalmSwim") << "calm swimming is never given up";
}

}  // namespace
