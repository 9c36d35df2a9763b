#pragma once
#include <cstddef>
#include <memory>

#include "engine/data/field_codec_fwd.h"

namespace eng {

// A JSON value held as a field (a call's argument), boxed so that the header declaring
// the field needs only nlohmann/json_fwd.hpp. Copies are deep; the default is null.
class JsonValue {
 public:
  JsonValue();
  JsonValue(std::nullptr_t);  // NOLINT: a JSON null
  JsonValue(const Json& value);  // NOLINT: stands in for the value it holds
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  bool IsNull() const { return value_ == nullptr; }
  // The value; a JSON null when none is held.
  const Json& Get() const;

 private:
  std::unique_ptr<Json> value_;  // null for a JSON null
};

template <>
struct FieldCodec<JsonValue> : PlainCopy<JsonValue> {
  static void Read(JsonValue& out, const Json& j, ReadContext& ctx);
  static Json Write(const JsonValue& v);
};

}  // namespace eng
