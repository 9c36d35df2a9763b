#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace eng {

class RenderDevice;
struct CameraView;

// Base of everything the world view draws (sprites, lines, particles). While active
// and enabled a renderer is drawn every rendered frame, after the background and
// before the HUD, in ascending sortingOrder; within one order the farther (greater
// world z) first; within one z those drawn from one atlas page together (so that SDL
// batches them), by the page they drew from in the last frame, and then the earlier
// created first.
// Derived types that override OnEnable or OnDisable must call these.
class Renderer : public Component {
 public:
  int sortingOrder = 0;

  Renderer();
  // Draws into the frame under way; must not change the scene. Called by the render
  // system only.
  virtual void Draw(RenderDevice& device, const CameraView& view) = 0;
  // The drawing depth: the object's world z.
  float SortDepth() const;
  // Grows with every renderer made: the last key of the drawing order.
  uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The atlas page (TextureRegion::page) Draw drew from: the next frame's sort key.
  void SetBatchKey(int page) { batchKey_ = page; }

 private:
  friend class RenderSystem;
  uint64_t serial_;
  int batchKey_ = 0;
  int slot_ = -1;  // place in the render system's list while registered
  int drawRank_ = -1;  // place in the last frame's drawing order
};

}  // namespace eng
