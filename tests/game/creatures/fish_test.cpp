/*
 * Checks how the fish templates take damage, die, leave a reward, face along their path and bite
 * the submarine. Creatures are spawned from their JSON templates into a sea scene and then driven
 * by direct GetDamage calls, by path targets or by moving the submarine, with physics steps run in
 * between so that timers and contacts take effect. Set-up parks the submarine at x = 40, and tests
 * that need it close load the sea again. One plain test checks the HeadsLeft rule without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "creatures/creature_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/creatures/appearence.h"
#include "game/creatures/creature_rules.h"

namespace {

// The five killable species as shipped, with the field that holds their lives.
struct Species {
  const char* path;
  const char* livesField;
  int lives;
};
const Species kSpecies[] = {
    {"templates/creatures/bass.json", "Lives", 2},         {"templates/creatures/tuna.json", "Lives12", 2},
    {"templates/creatures/shark.json", "Lives13", 2},      {"templates/creatures/orca.json", "Lives14", 7},
    {"templates/creatures/scary_fish.json", "Lives16", 2},
};

class FishTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    LoadSea({40, kSeaY});  // the submarine far out of sight
  }
  static game::Entity* Fish(eng::GameObject* o) { return o->GetComponent<game::Entity>(); }
  // Writes the component out as named fields through the type registry and picks one of them, so a
  // single helper serves species whose life counters have different names, such as Lives12 and
  // Lives14.
  static int Lives(eng::GameObject* o, const char* field) {
    game::Entity* fish = Fish(o);
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*fish);
    return eng::TypeRegistry::WriteFields(*type, type->componentOwner(fish))[field].get<int>();
  }
  // The picture is a child object, so it can be hidden while the root lives on for the Boom effect
  // and the sound.
  static bool BodyShown(eng::GameObject* o) { return o->transform()->Find("Picture")->gameObject()->activeSelf(); }
};

TEST_F(FishTest, SurvivesOneHitFewerThanItsLivesThenDiesWithItsReward) {
  game::ManagerGame::SoundGame = true;
  for (const Species& s : kSpecies) {
    SCOPED_TRACE(s.path);
    eng::GameObject* o = Spawn(s.path, {-5, kSeaY});
    // A Ref tests false once its object is destroyed, so the later checks can ask whether the fish
    // is gone without using a dangling pointer.
    eng::Ref<eng::GameObject> fish(o);
    EXPECT_EQ(Lives(o, s.livesField), s.lives);
    auto* boom = o->transform()->Find("Boom")->GetComponent<eng::ParticleSystem>();
    EXPECT_FALSE(boom->isPlaying()) << "the death effect waits";
    // Stops one hit short of death: the orca with 7 lives takes six hits here and the seventh
    // below.
    for (int hit = 1; hit < s.lives; ++hit) Fish(o)->GetDamage(1);
    Step();
    EXPECT_TRUE(BodyShown(o));
    EXPECT_EQ(Coins(), 0);

    Fish(o)->GetDamage(1);
    EXPECT_FALSE(BodyShown(o));
    EXPECT_FALSE(o->GetComponent<eng::Collider2D>()->enabled());
    EXPECT_TRUE(boom->isPlaying());
    EXPECT_TRUE(o->GetComponent<eng::AudioSource>()->isPlaying()) << "sound is on";
    ASSERT_EQ(Coins(), 1);
    eng::Ref<eng::GameObject> coin(scene().FindWithTag("Coins"));
    EXPECT_EQ(coin->transform()->position(), o->transform()->position());
    // These waits bracket the removal between 0.44 and 0.52 seconds after the kill. Added up with
    // the next two, they require the coin to last 3.92 seconds and to be gone by 4.02.
    Seconds(0.44);
    EXPECT_TRUE(fish) << "the body goes dark first";
    Seconds(0.08);
    EXPECT_FALSE(fish);
    Seconds(3.4);
    EXPECT_TRUE(coin) << "the reward waits to be collected";
    Seconds(0.1);
    EXPECT_FALSE(coin);
  }
}

TEST_F(FishTest, ATorpedoBlastKillsEverySpeciesAndASecondBlastGivesNoSecondReward) {
  for (const Species& s : kSpecies) {
    SCOPED_TRACE(s.path);
    eng::GameObject* o = Spawn(s.path, {-5, kSeaY});
    Fish(o)->GetDamage(20);
    EXPECT_FALSE(BodyShown(o));
    EXPECT_FALSE(o->GetComponent<eng::AudioSource>()->isPlaying()) << "sound is off";
    Step();
    // The second blast lands while the dead fish still exists, as its removal comes about half a
    // second after the kill. A bass then stands at 2 - 20 - 20 = -38 lives, yet there is still one
    // coin.
    Fish(o)->GetDamage(20);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(Lives(o, s.livesField), s.lives - 40) << "a dead fish still counts its lives down";
    // Outlasts both the body and the coin, so the next species starts with no coins in the scene.
    Seconds(4.5);
    EXPECT_EQ(Coins(), 0);
  }
}

TEST(FacingRuleTest, MirroredUpToARightwardSpeedOfOneHundredth) {
  struct Case {
    eng::Vec2 velocity;
    bool left;
  };
  // Vertical speed plays no part: (0, 5) faces left and (2, -4) faces right. The bound itself
  // belongs to the left side, so 0.01 is mirrored and 0.0101 is not.
  const Case cases[] = {{{-3, 0}, true},    {{0, 0}, true},        {{0, 5}, true},
                        {{0.01f, 0}, true}, {{0.0101f, 0}, false}, {{2, -4}, false}};
  for (const Case& c : cases) EXPECT_EQ(game::creatures::HeadsLeft(c.velocity), c.left) << c.velocity.x;
}

TEST_F(FishTest, FacesWhereItsPathAgentHeadsAndLeftWhenStill) {
  const char* facing[] = {"templates/creatures/bass.json",       "templates/creatures/tuna.json",
                          "templates/creatures/shark.json",      "templates/creatures/orca.json",
                          "templates/creatures/scary_fish.json", "templates/creatures/little_fish1.json",
                          "templates/creatures/octopus.json"};
  for (const char* path : facing) {
    SCOPED_TRACE(path);
    eng::GameObject* o = Spawn(path, {-10, kSeaY});
    auto* sprite = o->GetComponentInChildren<eng::SpriteRenderer>();
    auto* setter = o->GetComponent<eng::DestinationSetter>();
    EXPECT_TRUE(sprite->flipX) << "still";
    // With the submarine out of sight, the marker set by hand is what the path agent heads for:
    // first 10 units to the right, then back past the start to x = -25.
    setter->target = Marker({0, kSeaY});
    Seconds(0.3);
    EXPECT_FALSE(sprite->flipX) << "heading right";
    setter->target = Marker({-25, kSeaY});
    Seconds(0.6);
    EXPECT_TRUE(sprite->flipX) << "heading left";
    eng::Destroy(o);
    Step();
  }
}

// Every biter chases the submarine it sees and bites once per contact, however long
// it presses; the Flesh body never bites.
TEST_F(FishTest, BitesOncePerContact) {
  struct Case {
    const char* path;
    int bitesPerContact;
  };
  const Case cases[] = {
      {"templates/creatures/bass.json", 1},         {"templates/creatures/tuna.json", 1},
      {"templates/creatures/shark.json", 1},        {"templates/creatures/orca.json", 1},
      {"templates/creatures/scary_fish.json", 1},   {"templates/creatures/little_fish1.json", 1},
      {"templates/creatures/little_fish2.json", 1}, {"templates/creatures/octopus.json", 1},
      {"templates/creatures/flesh_shark.json", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Loading the sea again gives each case a new submarine with its full 20 lives.
    LoadSea({0, kSeaY});
    eng::GameObject* o = Spawn(c.path, {-5, kSeaY});
    Seconds(3);
    // Without this check the Flesh case, which expects no bites, would also pass for a shark that
    // had not noticed the submarine.
    ASSERT_EQ(TargetOf(o), SubObject()->transform()) << "it saw the submarine";
    EXPECT_EQ(Sub()->Lives, 20 - c.bitesPerContact) << "caught up and pressing";
    // The jump breaks the contact and makes the fish catch up again, so a biter brings the lives
    // from 20 to 19 and then to 18.
    MoveSub({6, kSeaY});
    // A biter stops at the submarine's side: the slowest (2 units a second) has 6.5 to go.
    Seconds(4);
    EXPECT_EQ(Sub()->Lives, 20 - 2 * c.bitesPerContact) << "a new contact";
  }
}

TEST_F(FishTest, LittleFish2EatsWhileItTouchesTheSubmarine) {
  LoadSea({0, kSeaY});
  eng::GameObject* o = Spawn("templates/creatures/little_fish2.json", {-4, kSeaY});
  auto* anim = o->transform()->Find("Body")->GetComponent<eng::Animator>();
  EXPECT_FALSE(anim->GetBool("eat"));
  Seconds(2);
  EXPECT_EQ(Sub()->Lives, 19);
  EXPECT_TRUE(anim->GetBool("eat"));
  EXPECT_EQ(anim->currentStateName(), "Eat");
  MoveSub({0, kSeaY + 12});  // out of its reach at once
  Step(2);
  EXPECT_FALSE(anim->GetBool("eat"));
  EXPECT_EQ(Sub()->Lives, 19);
}

}  // namespace

// A shark pressing the submarine against a rock pushes it no further than the rock:
// the fish moves through the physics, so the rock's contact holds the submarine.
TEST_F(FishTest, ASharkCannotPushTheSubmarineThroughRock) {
  // The piloted submarine is kinematic and would not be pushed by contacts, so this test uses the
  // free body. That one has no PlayerControl, which is why the checks go through SubObject() and
  // not Sub().
  LoadSea({1.6f, kSeaY}, R"(
      {"name": "Rock", "tag": "Ground", "layer": 9, "position": [4, -10],
       "components": [{"type": "BoxCollider2D", "size": [2, 12]}]})"_json,
          kDriftingSub);
  eng::GameObject* shark = Spawn("templates/creatures/shark.json", {-6, kSeaY});
  float deepest = 0;
  for (int i = 0; i < 300; ++i) {
    Step();
    // The nose lies 1.25, half the capsule's length, ahead of the centre, and the rock's left face
    // is at 4 - 1 = 3. At the start this gives 1.6 + 1.25 - 3 = -0.15, a gap, so the maximum stays
    // 0 until the nose enters the rock.
    deepest = std::max(deepest, SubObject()->transform()->position().x + 1.25f - 3.0f);
    ASSERT_LT(shark->transform()->position().x, 3.0f) << "the shark in the rock";
  }
  ASSERT_EQ(TargetOf(shark), SubObject()->transform()) << "it saw the submarine and chased it";
  // Shows that the shark ended up close to the submarine; a small depth would prove little if it
  // had stayed away.
  EXPECT_LT(std::fabs(shark->transform()->position().x - SubObject()->transform()->position().x), 3.2f)
      << "pressing against it";
  EXPECT_LT(deepest, 0.1f) << "the submarine's nose went this far into the rock";
}
