/*
 * Boxes a JSON value behind a pointer, with a null pointer as the one form of JSON null, so IsNull
 * and Get agree. The special members are defined here because unique_ptr needs the complete Json
 * type to destroy its value.
 */
#include "engine/data/json_value.h"

#include "engine/data/type_registry.h"

namespace eng {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(const Json& value) : value_(value.is_null() ? nullptr : std::make_unique<Json>(value)) {}
JsonValue::JsonValue(const JsonValue& other) : value_(other.value_ ? std::make_unique<Json>(*other.value_) : nullptr) {}
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) value_ = other.value_ ? std::make_unique<Json>(*other.value_) : nullptr;
  return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

const Json& JsonValue::Get() const {
  // One shared null serves every empty JsonValue; a reference to a held value lasts only until
  // that JsonValue is assigned to or destroyed.
  static const Json null;
  return value_ ? *value_ : null;
}

void FieldCodec<JsonValue>::Read(JsonValue& out, const Json& j, ReadContext&) { out = JsonValue(j); }
Json FieldCodec<JsonValue>::Write(const JsonValue& v) { return v.Get(); }

}  // namespace eng
