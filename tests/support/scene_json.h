#pragma once
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

// Test scenes, templates and data files written as JSON values: objects from raw string
// literals parsed once (R"({...})"_json) or from object literals, put together and
// changed as values, so that no test splices JSON text.
namespace scene_json {

using Json = nlohmann::json;

// The objects of PARTS in order: each part is one object or an array of objects.
inline Json Objects(std::initializer_list<Json> parts) {
  Json list = Json::array();
  for (const Json& part : parts) {
    if (part.is_array()) {
      for (const Json& o : part) list.push_back(o);
    } else if (part.is_object()) {
      list.push_back(part);
    } else {
      ADD_FAILURE() << "an object or an array of objects expected, found " << part.dump();
    }
  }
  return list;
}

// A scene file of OBJECTS (an array of object descriptions).
inline Json Scene(const Json& objects) { return Json{{"objects", Objects({objects})}}; }

// OBJECT with the keys of PATCH set: nested objects merge key by key, any other
// value (null included) replaces what was there.
inline Json With(Json object, const Json& patch) {
  object.update(patch, true);
  return object;
}

// The first component of TYPE in OBJECT's component list (a failure when there is none).
inline Json& Component(Json& object, const std::string& type) {
  for (Json& c : object["components"])
    if (c.value("type", "") == type) return c;
  ADD_FAILURE() << "no " << type << " component in " << object.dump();
  static Json none;
  none = Json::object();
  return none;
}

// OBJECT whose component of TYPE has the keys of PATCH set, as With does.
inline Json WithComponent(Json object, const std::string& type, const Json& patch) {
  Component(object, type).update(patch, true);
  return object;
}

}  // namespace scene_json
