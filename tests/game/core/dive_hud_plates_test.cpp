#include <gtest/gtest.h>

#include <string>

#include "engine/hud/image.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"
#include "game/submarine/coints_control.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The dive's top corners show the sky at the surface: the record and the coins each sit
// on a plate of their own, so that pale and yellow text stays readable over it.
class DiveHudPlatesTest : public ShippedSceneTest {};

bool Within(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// The nearest enclosing element of LABEL's object that draws a picture behind it.
const eng::Image* PlateOf(const eng::GameObject& label) {
  const eng::Rect text = label.GetComponent<eng::RectTransform>()->screenRect();
  for (const eng::Transform* t = label.transform()->parent(); t; t = t->parent()) {
    const eng::GameObject* o = t->gameObject();
    const eng::Image* image = o->GetComponent<eng::Image>();
    const eng::RectTransform* rt = o->GetComponent<eng::RectTransform>();
    if (image && rt && image->enabled() && Within(text, rt->screenRect())) return image;
  }
  return nullptr;
}

TEST_F(DiveHudPlatesTest, TheRecordAndTheCoinsSitOnPlates) {
  Open("SampleScene");
  Frames(2);
  eng::GameObject* record = scene().Find("BestDepth");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetComponent<eng::Text>()->text, "0м") << "the dive set-up still writes the record";
  EXPECT_NE(PlateOf(*record), nullptr) << "the record";
  game::CointsControl* coins = scene().FindObjectOfType<game::CointsControl>();
  ASSERT_NE(coins, nullptr);
  EXPECT_NE(PlateOf(*coins->gameObject()), nullptr) << "the coins";
}

}  // namespace
