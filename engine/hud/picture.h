#pragma once
#include <string>

#include "engine/data/field_codec_fwd.h"

namespace eng {

// A picture file for the HUD: an SVG or PNG under assets/ ("art/hud/panel.svg"),
// or none (empty). Data names it by its path, or null for none; a path that is not
// an .svg or .png file under assets/ is a DataError.
struct Picture {
  std::string path;

  bool empty() const { return path.empty(); }
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const Picture&) const = default;
};

template <>
struct FieldCodec<Picture> : PlainCopy<Picture> {
  static void Read(Picture& out, const Json& j, ReadContext& ctx);
  static Json Write(const Picture& p);
};

}  // namespace eng
