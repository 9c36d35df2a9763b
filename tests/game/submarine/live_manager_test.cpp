/*
 * Drives a life bar through MoveLives with pairs of lives left and full lives, and checks the
 * colour and fill it leaves on the Image of the same object.
 */
#include "game/submarine/live_manager.h"

#include <gtest/gtest.h>

#include "engine/hud/image.h"
#include "support/engine_fixture.h"

namespace {

const eng::Color kGreen{0.2666667f, 0.7411765f, 0.1960784f, 1};
const eng::Color kYellow{0.9843137f, 0.772549f, 0.1921569f, 1};
const eng::Color kRed{0.7607843f, 0.2117647f, 0.08627451f, 1};

class LiveManagerTest : public EngineTest {};

TEST_F(LiveManagerTest, ColourAndFillByLivesLeft) {
  WriteAsset("scenes/Bar.json", R"({"objects": [
    {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                              {"type": "LiveManager", "ProgressLives": "bar", "LivesAll": 10}]}]})");
  engine().LoadSceneNow("Bar");
  auto* bar = scene().Find("Bar")->GetComponent<game::LiveManager>();
  auto* image = scene().Find("Bar")->GetComponent<eng::Image>();
  struct Case {
    int live, all;
    eng::Color color;
  };
  // Above half is green, half itself (5/10, 3/6) and 3/10 are yellow, and 2/10 or less is red.
  // Full lives fill only 0.8 of the image, so 3/10 gives 0.3 x 0.8 = 0.24.
  const Case cases[] = {
      {10, 10, kGreen}, {6, 10, kGreen}, {5, 10, kYellow}, {3, 6, kYellow}, {3, 10, kYellow},
      {2, 10, kRed},    {1, 5, kRed},    {0, 3, kRed},     {3, 3, kGreen},
  };
  for (const Case& c : cases) {
    bar->LivesAll = c.all;
    bar->MoveLives(c.live);
    EXPECT_EQ(image->color, c.color) << c.live << "/" << c.all;
    EXPECT_FLOAT_EQ(image->fillAmount, static_cast<float>(c.live) / static_cast<float>(c.all) * 0.8f);
  }
  bar->LivesAll = 0;
  bar->MoveLives(2);
  EXPECT_EQ(image->fillAmount, 0) << "no full lives: an empty bar, not a division by 0";
  EXPECT_EQ(image->color, kRed);
}

}  // namespace
