#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

// A count of grid cells: columns (x) by rows (y).
struct Cells {
  static constexpr bool kIsRecord = true;
  int x = 1;
  int y = 1;
};

// A building of the base's grid, its origin at the corner of its lowest-left cell;
// Size is the cells it covers, columns x rows.
class Building : public eng::Component {
 public:
  eng::Ref<eng::SpriteRenderer> MainRenderer;
  Cells Size;

  // The tint of a building still being placed: green where it can stand, red where not.
  void SetTransparent(bool available);
  void SetNormal();
};

}  // namespace game
