/*
 * Checks that a reload indicator's image drops to 0 at a shot and climbs with engine time to
 * exactly 1 when the reload time is over. The fixture builds one object by hand and points the
 * indicator at the image beside it. The tests then call Shoot, step frames and compare fillAmount
 * with the time since the shot.
 */
#include "game/weapons/ind_rechanger.h"

#include <gtest/gtest.h>

#include "engine/hud/image.h"
#include "engine/hud/rect_transform.h"
#include "support/engine_fixture.h"

namespace {

class IndRechangerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::GameObject* o = scene().CreateObject("Reload");
    o->AddComponent<eng::RectTransform>();
    fill = o->AddComponent<eng::Image>();
    indicator = o->AddComponent<game::IndRechanger>();
    indicator->indikator = fill;
  }
  // Frames of 7 ms, which no refill step of these tests ends on.
  void RunUntil(double t) {
    while (eng::Time::time() < t) engine().Frame(0.007);
  }
  eng::Image* fill = nullptr;
  game::IndRechanger* indicator = nullptr;
};

TEST_F(IndRechangerTest, FillsWithTheTimeElapsedAndIsFullExactlyAfterTheReloadTime) {
  const double t0 = eng::Time::time();
  indicator->Shoot(1);
  EXPECT_EQ(fill->fillAmount, 0) << "emptied by the shot";
  RunUntil(t0 + 0.5);
  EXPECT_NEAR(fill->fillAmount, (eng::Time::time() - t0) / 1.0, 1e-4);
  RunUntil(t0 + 1.3);
  EXPECT_EQ(fill->fillAmount, 1) << "exactly full at the end";
}

// The bullet's 0.2 s reload, whole frames at a time: full in the frame that ends it,
// not one later, and still climbing in the frame before.
TEST_F(IndRechangerTest, ABulletReloadIsFullAfterTwelveFramesAt60AndSixAt30) {
  for (int fps : {60, 30}) {
    // A reload of 0.2 s lasts fps / 5 frames, 12 or 6. The loop stops one frame short, where the
    // fill must be 11/12 or 5/6.
    const int frames = fps / 5;
    indicator->Shoot(0.2f);
    for (int i = 1; i < frames; ++i) engine().Frame(1.0 / fps);
    EXPECT_NEAR(fill->fillAmount, (frames - 1.0f) / static_cast<float>(frames), 1e-4) << fps << " fps";
    engine().Frame(1.0 / fps);
    EXPECT_EQ(fill->fillAmount, 1) << fps << " fps";
  }
}

TEST_F(IndRechangerTest, ALaterShotTakesTheIndicatorOverAndIsFullItsOwnTimeLater) {
  const double t0 = eng::Time::time();
  indicator->Shoot(1);
  RunUntil(t0 + 0.5);
  const double t1 = eng::Time::time();
  indicator->Shoot(1);
  EXPECT_EQ(fill->fillAmount, 0) << "the second shot empties it again";
  // This moment lies after the first refill's end at t0 + 1 and before the second's at about t0 +
  // 1.5. The fill must read about 0.7, while a first refill still writing would show 1.
  RunUntil(t0 + 1.2);
  EXPECT_NEAR(fill->fillAmount, eng::Time::time() - t1, 1e-4) << "the first refill, over by now, left it alone";
  RunUntil(t1 + 1.1);
  EXPECT_EQ(fill->fillAmount, 1);
}

}  // namespace
