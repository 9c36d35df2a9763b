/*
 * Checks where a grid layout puts its children. The fixture builds a 230 by 200 area with five
 * cells, each test changes some settings, and Corners applies the layout and returns the resulting
 * positions in child order. The last test leaves the layout to the frame loop instead of applying
 * it directly.
 */
#include "engine/hud/grid_layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "hud/hud_fixture.h"

using namespace eng;

namespace {

class GridLayout : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    GameObject* canvas = AddCanvas();
    GameObject* area = AddBox("Area", canvas, {0, 0, 230, 200}, false);
    grid = area->AddComponent<GridLayoutGroup>();
    grid->padding = {10, 10, 10, 10};
    grid->cellSize = {50, 40};
    grid->spacing = {10, 5};
    for (int i = 0; i < 5; ++i) {
      // Their own layouts are whatever: the grid overrides them.
      GameObject* cell = AddElement("Cell" + std::to_string(i), area, {{0.3f, 0.7f}, {0.9f, 0.8f}, {0.5f, 0.5f}, {7, 7}, {3, 3}});
      cells.push_back(cell->GetComponent<RectTransform>());
    }
  }
  // Lower-left corners of the cells, in the order of the children.
  std::vector<Vec2> Corners() {
    // Lays out at once, so tests can change settings and compare without running a frame.
    grid->Apply();
    std::vector<Vec2> out;
    for (RectTransform* c : cells)
      if (c->gameObject()->activeSelf()) {
        Rect r = c->screenRect();
        EXPECT_NEAR(r.width, 50, 1e-3);
        EXPECT_NEAR(r.height, 40, 1e-3);
        // Rounds to three decimals so that float noise does not break the exact comparison of
        // vectors.
        out.push_back({std::round(r.x * 1000) / 1000, std::round(r.y * 1000) / 1000});
      }
    return out;
  }
  GridLayoutGroup* grid = nullptr;
  std::vector<RectTransform*> cells;
};

TEST_F(GridLayout, RowsFromTheUpperLeftAsManyAsFit) {
  // Inside the padding 210 units remain, and three columns with two gaps need 170 while four would
  // need 230. The first row's bottom is at 200 - 10 - 40 = 150, the next 40 + 5 lower.
  EXPECT_EQ(Corners(), (std::vector<Vec2>{{10, 150}, {70, 150}, {130, 150}, {10, 105}, {70, 105}}));
  cells[1]->gameObject()->SetActive(false);
  EXPECT_EQ(Corners(), (std::vector<Vec2>{{10, 150}, {70, 150}, {130, 150}, {10, 105}}))
      << "inactive children leave no gap";
}

TEST_F(GridLayout, FixedColumnsColumnsFirstFromTheLowerRight) {
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->startAxis = GridLayoutGroup::Axis::Vertical;
  grid->startCorner = GridLayoutGroup::Corner::LowerRight;
  // Five cells in two columns make three rows. Filling starts at the lower right and goes up the
  // column, 60, 105, 150, before moving left to x = 10. The block itself still sits at the upper
  // left of the area.
  EXPECT_EQ(Corners(), (std::vector<Vec2>{{70, 60}, {70, 105}, {70, 150}, {10, 60}, {10, 105}}));
}

TEST_F(GridLayout, TheBlockOfCellsSitsWhereTheAlignmentSays) {
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = Alignment::MiddleCenter;
  // 2 × 3 cells take 110 × 130 of the 210 × 180 inside the padding.
  EXPECT_EQ(Corners(), (std::vector<Vec2>{{60, 125}, {120, 125}, {60, 80}, {120, 80}, {60, 35}}));
}

TEST_F(GridLayout, CellsAreLaidOutEveryFrame) {
  grid->cellSize = {100, 100};
  grid->padding = {};
  grid->spacing = {};
  // Apply is not called here; the frame alone has to bring in the new settings.
  Frames(1);
  EXPECT_EQ(cells[2]->screenRect(), (Rect{0, 0, 100, 100})) << "two columns fit; the third cell opens the second row";
}

}  // namespace
