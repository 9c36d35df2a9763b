#pragma once
#include <array>

#include "engine/hud/graphic.h"
#include "engine/hud/picture.h"
#include "engine/render/texture_cache.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<const char*, 2> names{"Horizontal", "Vertical"};
};

// A picture stretched over the element's rectangle and tinted by its colour; with
// no sprite, a solid rectangle of the colour. FILLAMOUNT (0..1) shows only that
// part of it, cut across the picture from FILLORIGIN: for Horizontal 0 is the left
// edge and 1 the right, for Vertical 0 the bottom and 1 the top. PRESERVEASPECT
// fits the picture into the rectangle at its own aspect ratio, centred. The
// component's enabled flag shows or hides it.
class Image final : public Graphic {
 public:
  Picture sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;

  void Draw(RenderDevice& device, const HudNode& node) override;

 private:
  TextureCache::RegionMemo region_;
};

}  // namespace eng
