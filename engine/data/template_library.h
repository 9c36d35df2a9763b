#pragma once
#include <string>

#include "engine/data/field_codec_fwd.h"

namespace eng {

class GameObject;

// Templates are object hierarchies in assets/templates/*.json (one object, in the
// scene file's object form). Each is loaded once per process (and again by a live
// reload, engine/data/live_reload.h) into a hidden store where it never wakes, and
// Instantiate copies it.
class TemplateLibrary {
 public:
  // The prototype of the template at PATH (relative to assets/). Throws DataError.
  static GameObject* Load(const std::string& path);
  // Forgets every template (a new launch, in tests).
  static void UnloadAll();
};

// A field that names a template by its path.
struct TemplateRef {
  std::string path;
  GameObject* prototype = nullptr;
  explicit operator bool() const { return prototype != nullptr; }
};

template <>
struct FieldCodec<TemplateRef> : PlainCopy<TemplateRef> {
  static void Read(TemplateRef& out, const Json& j, ReadContext& ctx);
  static Json Write(const TemplateRef& r);
};

}  // namespace eng
