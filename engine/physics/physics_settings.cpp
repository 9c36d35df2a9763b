#include "engine/physics/physics_settings.h"

#include <optional>

#include "engine/core/check.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"

namespace eng {
namespace {

constexpr int kMaxIterations = 100;

int ReadIterations(const nlohmann::json& value, const std::string& file, const std::string& place) {
  if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > kMaxIterations) {
    throw DataError(file, place, "an integer from 1 to " + std::to_string(kMaxIterations) + ", not " +
                                     (value.is_number_integer() ? value.dump() : JsonKind(value)));
  }
  return value.get<int>();
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
  names_[0] = "Default";
  rows_.fill(0xFFFFFFFFu);
}

int PhysicsSettings::Checked(int layer) {
  SHEEP_CHECK(layer >= 0 && layer < kLayerCount, "a layer is 0..31, not " + std::to_string(layer));
  return layer;
}

const std::string& PhysicsSettings::LayerName(int layer) const { return names_[Checked(layer)]; }

int PhysicsSettings::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

LayerMask PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    SHEEP_CHECK_OR_RETURN(layer >= 0, "GetMask: no layer is called \"" + std::string(name) + "\"", mask);
    mask = mask.With(layer);
  }
  return mask;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
  SHEEP_CHECK(name.empty() || NameToLayer(name) < 0 || NameToLayer(name) == layer,
              "layer names are unique; \"" + name + "\" is already layer " + std::to_string(NameToLayer(name)));
  names_[Checked(layer)] = std::move(name);
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
  Checked(a);
  Checked(b);
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
  return FromJson(ReadJsonFile(file), file.string());
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
  if (!json.is_object()) throw DataError(file, "", "an object of physics settings at the top, not " + JsonKind(json));
  PhysicsSettings s;
  for (auto& [key, value] : json.items()) {
    if (key.starts_with("_")) continue;
    std::string place = "/" + key;
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw DataError(file, place, "two numbers [x, y], not " + value.dump());
      }
      s.gravity = {value[0].get<float>(), value[1].get<float>()};
    } else if (key == "velocityIterations") {
      s.velocityIterations = ReadIterations(value, file, place);
    } else if (key == "positionIterations") {
      s.positionIterations = ReadIterations(value, file, place);
    } else if (key != "layers" && key != "ignoreCollisions") {
      throw DataError(file, place,
                      "one of the settings gravity, velocityIterations, positionIterations, layers, "
                      "ignoreCollisions (or a \"_\" comment); \"" + key + "\" is unknown");
    }
  }

  // Names first: the pairs below refer to them.
  if (json.contains("layers")) {
    const auto& layers = json["layers"];
    if (!layers.is_array() || layers.size() > kLayerCount) {
      throw DataError(file, "/layers",
                      "an array of at most 32 layer names, not " +
                          (layers.is_array() ? std::to_string(layers.size()) + " of them" : JsonKind(layers)));
    }
    s.names_.fill("");
    for (size_t i = 0; i < layers.size(); ++i) {
      std::string place = "/layers/" + std::to_string(i);
      if (!layers[i].is_string()) throw DataError(file, place, "a layer name (a string), not " + JsonKind(layers[i]));
      std::string name = layers[i].get<std::string>();
      int earlier = s.NameToLayer(name);
      if (earlier >= 0) {
        throw DataError(file, place, "a unique name; \"" + name + "\" is already layer " + std::to_string(earlier));
      }
      s.names_[i] = std::move(name);
    }
  }

  if (json.contains("ignoreCollisions")) {
    const auto& pairs = json["ignoreCollisions"];
    if (!pairs.is_array()) {
      throw DataError(file, "/ignoreCollisions", "an array of layer name pairs, not " + JsonKind(pairs));
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
      std::string place = "/ignoreCollisions/" + std::to_string(i);
      const auto& pair = pairs[i];
      if (!pair.is_array() || pair.size() != 2) {
        throw DataError(file, place, "a pair of layer names [\"A\", \"B\"], not " + pair.dump());
      }
      int layer[2];
      for (int k = 0; k < 2; ++k) {
        std::string at = place + "/" + std::to_string(k);
        if (!pair[k].is_string()) throw DataError(file, at, "a layer name (a string), not " + JsonKind(pair[k]));
        layer[k] = s.NameToLayer(pair[k].get<std::string>());
        if (layer[k] < 0) {
          throw DataError(file, at, "the name of a layer listed under /layers; \"" + pair[k].get<std::string>() +
                                        "\" is none");
        }
      }
      s.SetCollides(layer[0], layer[1], false);
    }
  }
  return s;
}

const PhysicsSettings& PhysicsSettings::Project() {
  static std::optional<PhysicsSettings> project;
  if (!project) project = Load(AssetPath("data/physics.json"));
  return *project;
}

}  // namespace eng
