#pragma once
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace eng {

// Draws a sprite at the object's world position, rotation and scale (a negative
// scale mirrors it). SVGs are rasterised at the pixel size they take on screen.
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;  // none draws nothing
  // World units before the object's scale. (0, 0) is the art's own size
  // (Sprite::worldSize); a single 0 follows the other side through the art's aspect.
  Vec2 size;
  // The point of the sprite at the object's position: (0, 0) its bottom left,
  // (1, 1) its top right.
  Vec2 pivot{0.5f, 0.5f};
  // Mirror the art across the pivot, as a negative scale on that axis would.
  bool flipX = false;
  bool flipY = false;
  Color color;  // multiplies the art's colour and alpha

  // The size drawn, in world units before the object's scale.
  Vec2 DrawnSize() const;

  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  TextureCache::RegionMemo region_;
};

}  // namespace eng
