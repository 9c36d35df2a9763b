#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {

// A line through its points, each segment WIDTH world units thick with square,
// unextended ends. Points are in world space, or with useWorldSpace false in the
// object's local space (they move, turn and scale with it).
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions{Vec3{}, Vec3{}};
  bool useWorldSpace = true;
  float width = 0.1f;
  Color color;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin or drops the last ones.
  void SetPositionCount(int count);
  // INDEX must be below positionCount.
  void SetPosition(int index, Vec3 point);
  Vec3 GetPosition(int index) const;

  void Draw(RenderDevice& device, const CameraView& view) override;
};

}  // namespace eng
