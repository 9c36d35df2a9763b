/*
 * Places the active children of a grid in three steps: gather their RectTransforms, settle how
 * many columns and rows there are, then write each child's anchors, size and position. The counts
 * feed both the size of the block, which the alignment shifts, and the cell index of each child.
 * Nothing is kept between calls, so each Apply starts from the current children and fields.
 */
#include "engine/hud/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/hud/rect_transform.h"

namespace eng {

SHEEP_RECORD(RectOffset, [](TypeBuilder<RectOffset>& t) {
  t.Field("left", &RectOffset::left);
  t.Field("right", &RectOffset::right);
  t.Field("top", &RectOffset::top);
  t.Field("bottom", &RectOffset::bottom);
});

SHEEP_COMPONENT(GridLayoutGroup, [](TypeBuilder<GridLayoutGroup>& t) {
  t.Field("padding", &GridLayoutGroup::padding);
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("startCorner", &GridLayoutGroup::startCorner);
  t.Field("startAxis", &GridLayoutGroup::startAxis);
  t.Field("childAlignment", &GridLayoutGroup::childAlignment);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
});

namespace {

// Rounds up, for a positive B: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::Apply() {
  const auto* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> children;
  for (int i = 0, n = gameObject()->ChildCount(); i < n; ++i) {
    GameObject* child = gameObject()->Child(i);
    if (!child->activeSelf()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
  }
  int count = static_cast<int>(children.size());
  // From here on the count is at least 1, which the clamps below need: their upper bound must not
  // fall under 1.
  if (count == 0) return;

  Vec2 size = own->rect().size();
  Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  // At least 1, since this number becomes a divisor.
  int fixed = std::max(1, constraintCount);
  int columns = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    rows = CeilDiv(count, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = CeilDiv(count, rows);
  } else {
    // The small slack keeps an exact fit from losing a cell to rounding.
    if (cellSize.x + spacing.x > 0)
      columns = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    // N cells have only N - 1 gaps, so one spacing is added to the free length: 320 px with cells
    // of 100 and gaps of 10 give 330 / 110 = 3. A step of zero or less leaves the count at 1.
    if (cellSize.y + spacing.y > 0)
      rows = std::max(1, static_cast<int>(std::floor((inner.y + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
  }

  int perLine = startAxis == Axis::Horizontal ? columns : rows;
  int usedColumns = 0, usedRows = 0;
  if (startAxis == Axis::Horizontal) {
    usedColumns = std::clamp(columns, 1, count);
    // Lines that stay empty do not count towards the block, so a few children are aligned by the
    // room they really take.
    usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
  } else {
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
  }
  Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
             usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  // Offsets from the rectangle's upper-left corner, x right and y down.
  float startX = padding.left + (inner.x - block.x) * HorizontalFraction(childAlignment);
  float startY = padding.top + (inner.y - block.y) * VerticalFractionFromTop(childAlignment);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
    int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
    // Mirrored within the used columns, not the possible ones, so the first child sits at the
    // block's own edge.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    float x = startX + (cellSize.x + spacing.x) * column;
    float y = startY + (cellSize.y + spacing.y) * row;
    RectTransform* rt = children[static_cast<size_t>(i)];
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    // The anchor is the parent's top left with y up, hence the minus, and the position is that of
    // the pivot: x 10, y 20 with a cell of 100 and a centred pivot give (60, -70).
    rt->anchoredPosition = {x + cellSize.x * rt->pivot.x, -y - cellSize.y * (1 - rt->pivot.y)};
  }
}

}  // namespace eng
