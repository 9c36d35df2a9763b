#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/hud/alignment.h"

namespace eng {

// Space kept free inside a rectangle's edges, in pixels.
struct RectOffset {
  static constexpr bool kIsRecord = true;
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays the active children with a RectTransform out in a grid of CELLSIZE cells
// with SPACING between them, inside the padding of the object's own rectangle.
// They fill rows first (Horizontal) or columns first (Vertical) from STARTCORNER;
// CONSTRAINT fixes the number of columns or rows to CONSTRAINTCOUNT, or lets as
// many fit as the width (Flexible) allows; the block of cells sits in the free
// space as CHILDALIGNMENT says. The children's anchors, anchored positions and
// sizes are set (each anchored at the top left of the grid) every frame after the
// updates, or at once by Apply.
class GridLayoutGroup final : public Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Alignment childAlignment = Alignment::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Apply();
  void LateUpdate() override { Apply(); }
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
  static constexpr std::array<const char*, 4> names{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
  static constexpr std::array<const char*, 2> names{"Horizontal", "Vertical"};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static constexpr std::array<const char*, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

}  // namespace eng
