#include "game/weapons/weapoon.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/hud/image.h"
#include "game/core/button_menu.h"
#include "game/core/manager_game.h"
#include "game/weapons/fuel.h"
#include "game/weapons/ind_rechanger.h"
#include "weapons/weapons_fixture.h"

using game::Weapoon;
using Shots = std::vector<std::pair<double, int>>;

namespace {

// One unit per shot, shot I at EXPECTED[I] seconds after T0 or up to one frame later
// for each wait before it (a wait resumes in the first frame after it is over).
void ExpectShotsAt(const Shots& shots, double t0, const std::vector<double>& expected) {
  ASSERT_EQ(shots.size(), expected.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_GE(shots[i].first - t0, expected[i] - 1e-9) << "shot " << i;
    EXPECT_LE(shots[i].first - t0, expected[i] + static_cast<double>(i) * WeaponsTest::kFrame) << "shot " << i;
    EXPECT_EQ(shots[i].second, 1) << "shot " << i;
  }
}

TEST(WeapoonKindTest, AmmunitionTagsNameTheKind) {
  const std::pair<const char*, int> cases[] = {
      {"Bullet", 0}, {"Torpedo", 1}, {"ETorpedo", 2}, {"Fuel", -1}, {"bullet", -1}, {"Untagged", -1}};
  for (auto [tag, kind] : cases) EXPECT_EQ(Weapoon::KindOf(tag), kind) << tag;
}

class FiringTest : public WeaponsTest {};

TEST_F(FiringTest, HeldTriggerFiresEveryFifthOfASecondUntilReleased) {
  LoadArmed({{"bullet", 10}});
  PressFire();
  Tick();
  const double t0 = Now();
  EXPECT_EQ(Count(0), 9) << "the first shot leaves with the press";
  Shots shots = ShotsUntil(t0 + 0.9);
  ReleaseFire();
  Shots after = ShotsUntil(t0 + 1.5);
  shots.insert(shots.begin(), {t0, 1});
  shots.insert(shots.end(), after.begin(), after.end());
  ExpectShotsAt(shots, t0, {0, 0.2, 0.4, 0.6, 0.8});
  EXPECT_EQ(Count(0), 5);
}

// Whole frames of the game's own rates: each shot leaves in the very frame its wait
// ends, so five shots a second, not one every thirteenth frame.
TEST_F(FiringTest, HeldBulletsLeaveAtExactlyFifthsOfASecondAt60And30FramesASecond) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    LoadArmed({{"bullet", 10}});
    const double frame = 1.0 / fps;
    PressFire();
    engine().Frame(frame);
    const double t0 = Now();
    std::vector<double> at{0};
    int before = Count(0);
    while (Now() < t0 + 1.1 - 1e-9) {
      if (Now() > t0 + 0.9 - 1e-9) ReleaseFire();
      engine().Frame(frame);
      if (Count(0) != before) at.push_back(Now() - t0);
      before = Count(0);
    }
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.2 * static_cast<double>(i), 1e-6) << "shot " << i;
    EXPECT_EQ(Count(0), 5);
    Fresh();
  }
}

// The dive starts with torpedoes and bullets in the cartridge grid: a tap launches one
// torpedo and costs one unit, and nothing more leaves once the finger is up.
TEST_F(FiringTest, ATapWithTwoStacksFiresOneShotForOneUnit) {
  LoadArmed({{"torpedo", 4}, {"bullet", 30}});
  eng::LogCapture log;
  PressFire();
  Tick();
  const double t0 = Now();
  ReleaseFire();
  Tick();
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Закончил стрелять"), 1);
  EXPECT_EQ(Count(0), 3);
  EXPECT_TRUE(ShotsUntil(t0 + 5).empty()) << "no second torpedo, no unit charged for nothing";
  EXPECT_EQ(Count(0), 3);
  EXPECT_EQ(Count(1), 30);

  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 2) << "the pass ended after its wait, so a new press fires at once";
}

TEST_F(FiringTest, ReleaseDuringTheWaitOfTwoStacksStillRefusesANewPassUntilTheWaitEnds) {
  LoadArmed({{"bullet", 10}, {"bullet", 10}});
  PressFire();
  Tick();
  const double t0 = Now();
  RunUntil(t0 + 0.1);
  ReleaseFire();
  Tick();
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 9) << "a press during the wait does not shorten it";
  ReleaseFire();
  Tick();
  EXPECT_TRUE(ShotsUntil(t0 + 1).empty());
  EXPECT_EQ(Count(0), 9);
  EXPECT_EQ(Count(1), 10);
}

// A pass cut off by disabling the weapon's object must not leave the weapon locked.
TEST_F(FiringTest, AWeaponDisabledDuringAPassFiresAgainOnceEnabled) {
  LoadArmed({{"torpedo", 5}});
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 4);
  eng::GameObject* weapon = Gun()->gameObject();
  weapon->SetActive(false);
  ReleaseFire();
  Tick();
  weapon->SetActive(true);
  Tick();
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 3) << "ready at once, not waiting for a pass that was stopped";
}

// The pause (the pause button: the time flow stopped, the pause panel shown) holds the
// weapon: the fire key, held or tapped, fires nothing and charges nothing, and the dive
// fires again once it goes on.
TEST_F(FiringTest, TheFireKeyFiresNothingWhileTheDiveIsPaused) {
  CopyAsset("templates/hud");
  LoadArmed({{"torpedo", 4}}, R"(, {"template": "templates/hud/pause.json"})");
  game::ButtonMenu* menu = scene().FindObjectOfType<game::ButtonMenu>();
  ASSERT_NE(menu, nullptr);
  menu->B_GamePause();
  ASSERT_EQ(eng::Time::timeScale, 0);
  for (int press = 0; press < 2; ++press) {
    PressFire();
    Tick(30);
    ReleaseFire();
    Tick();
  }
  EXPECT_EQ(Count(0), 4);
  EXPECT_TRUE(scene().FindGameObjectsWithTag("Missile").empty()) << "no torpedo waits in the water";
  menu->ResumeGame();
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 3);
}

TEST_F(FiringTest, SecondPressDuringATorpedoReloadDoesNotShortenIt) {
  LoadArmed({{"torpedo", 5}});
  PressFire();
  Tick();
  const double t0 = Now();
  ReleaseFire();
  Tick();
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 4);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Missile").size(), 1u);
  Shots shots = ShotsUntil(t0 + 4.5);
  shots.insert(shots.begin(), {t0, 1});
  ExpectShotsAt(shots, t0, {0, 2, 4});
}

TEST_F(FiringTest, LetGoDuringTheWaitEndsThePassAfterIt) {
  LoadArmed({{"etorpedo", 3}});
  PressFire();
  Tick();
  const double t0 = Now();
  RunUntil(t0 + 1);
  ReleaseFire();
  EXPECT_TRUE(ShotsUntil(t0 + 6).empty());
  EXPECT_EQ(Count(0), 2);
  PressFire();
  Tick();
  EXPECT_EQ(Count(0), 1);
}

TEST_F(FiringTest, UnknownAmmunitionPaysAndSoundsButFiresNothingAtTheLastRate) {
  game::ManagerGame::SoundGame = true;
  LoadArmed({{"buoy", 1}}, R"(,
    {"id": "reload", "name": "Reload", "tag": "indikatorRechanged", "components": [
      {"type": "RectTransform"}, {"type": "Image", "fillAmount": 1}, {"type": "IndRechanger", "indikator": "reload"}]})");
  Tick();
  PressFire();
  Tick();
  const double t0 = Now();
  auto* fill = scene().Find("Reload")->GetComponent<eng::Image>();
  EXPECT_EQ(fill->fillAmount, 0) << "emptied by the shot";
  Shots shots = ShotsUntil(t0 + 1.1);
  shots.insert(shots.begin(), {t0, 1});
  ExpectShotsAt(shots, t0, {0, 0.5, 1.0});
  EXPECT_EQ(Count(0), -2) << "a single unit is not removed by its count";
  EXPECT_EQ(Audio().PlayCount("sound/shot.wav"), 3);
  EXPECT_TRUE(scene().FindGameObjectsWithTag("Missile").empty());
  EXPECT_FALSE(Tracer()->enabled());
}

TEST_F(FiringTest, EmptyGridFiresNothing) {
  game::ManagerGame::SoundGame = true;
  LoadArmed({});
  PressFire();
  RunUntil(Now() + 0.5);
  EXPECT_EQ(Audio().PlayCount("sound/shot.wav"), 0);
  EXPECT_FALSE(Tracer()->enabled());
  EXPECT_TRUE(Gun()->_fire()) << "the trigger is still held";
}

TEST_F(FiringTest, DisabledWeaponHearsNoTrigger) {
  LoadArmed({{"bullet", 10}});
  Gun()->SetEnabled(false);
  PressFire();
  RunUntil(Now() + 0.1);
  EXPECT_EQ(Count(0), 10);
  Gun()->SetEnabled(true);
  Tick();
  EXPECT_EQ(Count(0), 9) << "a trigger held while enabled again counts";
}

TEST_F(FiringTest, HudButtonFiresThroughTheProperty) {
  LoadArmed({{"bullet", 10}});
  const double t0 = Now();
  Gun()->_fire(true);
  EXPECT_EQ(Count(0), 9) << "the first shot leaves inside the call";
  RunUntil(t0 + 0.3);
  Gun()->StopFire();
  RunUntil(t0 + 1);
  EXPECT_EQ(Count(0), 8);
  EXPECT_FALSE(Gun()->_fire());
}

}  // namespace
