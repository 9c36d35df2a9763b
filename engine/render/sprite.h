#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/data/field_codec_fwd.h"

namespace eng {

// An image that renderers draw: an SVG or PNG file under assets/ ("art/items/coin.svg").
// The file is checked when the sprite is made, so a scene that names a missing or
// unreadable image fails to load instead of drawing a checker.
class Sprite {
 public:
  // World sprites are drawn at this many SVG units (or PNG pixels) per world unit.
  static constexpr float kUnitsPerWorldUnit = 100;

  Sprite() = default;
  // The image at PATH (relative to the asset root, or absolute). Throws DataError
  // naming the file when it cannot be drawn.
  static Sprite Load(const std::string& path);

  const std::string& path() const { return path_; }
  // The image's own size: the SVG's declared width and height, or the PNG's pixels.
  Vec2 naturalSize() const { return natural_; }
  // The size the art is meant to have in the world.
  Vec2 worldSize() const { return natural_ / kUnitsPerWorldUnit; }
  explicit operator bool() const { return !path_.empty(); }
  bool operator==(const Sprite& o) const { return path_ == o.path_; }

 private:
  std::string path_;
  Vec2 natural_;
};

// A sprite field reads the image's path, or null for none.
template <>
struct FieldCodec<Sprite> : PlainCopy<Sprite> {
  static void Read(Sprite& out, const Json& j, ReadContext& ctx);
  static Json Write(const Sprite& s);
};

}  // namespace eng
