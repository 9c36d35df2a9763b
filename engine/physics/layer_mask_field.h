#pragma once
#include "engine/data/field_codec_fwd.h"
#include "engine/physics/layer_mask.h"

namespace eng {

// A layer mask in a data file: an array of layer names (as the physics settings
// name them) and layer numbers 0..31, such as ["Ground", 12]. [] is no layer.
// Written back as layer numbers.
template <>
struct FieldCodec<LayerMask> : PlainCopy<LayerMask> {
  static void Read(LayerMask& out, const Json& j, ReadContext& ctx);
  static Json Write(LayerMask mask);
};

}  // namespace eng
