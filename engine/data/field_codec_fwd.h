#pragma once
#include <array>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// What a header needs to declare how its own types read from data, without the JSON
// library itself: field codecs are declared here and defined in sources, which include
// engine/data/type_registry.h to register fields or read JSON.
using Json = nlohmann::json;

class ReadContext;
class CloneMap;
class RecordVisitor;  // engine/data/record.h
template <class T>
class TypeBuilder;

// How one C++ type reads from, writes to and copies within JSON.
template <class T, class = void>
struct FieldCodec;

template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

// Enumerations read as their integer value, or by name where EnumNames is specialised.
template <class E>
struct EnumNames {
  static constexpr std::array<const char*, 0> names{};
};

// Which field types hold records that record references can point at; specialised
// in engine/data/record.h.
template <class F, class = void>
struct RecordWalk {
  static constexpr bool kWalks = false;
};

}  // namespace eng
