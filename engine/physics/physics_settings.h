#pragma once
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace eng {

class ReadContext;

// The project's physics settings: gravity, solver iterations, the names of the 32
// layers and which pairs of layers collide.
//
// File format (assets/data/physics.json; every key optional, keys starting with
// "_" are comments):
//   "gravity":            [x, y] in metres per second squared; default [0, -9.81]
//   "velocityIterations": integer 1..100; default 8
//   "positionIterations": integer 1..100; default 3
//   "layers":             up to 32 strings, the name of layer 0, 1, ...; "" leaves a
//                         layer unnamed; names are unique
//   "ignoreCollisions":   pairs of layer names, [["A", "B"], ...]: colliders on these
//                         two layers never touch (["A", "A"]: not with each other).
//                         Every other pair collides.
class PhysicsSettings {
 public:
  static constexpr int kLayerCount = LayerMask::kLayerCount;

  // Gravity (0, -9.81), 8 velocity and 3 position iterations, layer 0 named
  // "Default", every layer collides with every layer.
  PhysicsSettings();

  // Throws DataError naming FILE and the place in it.
  static PhysicsSettings Load(const std::filesystem::path& file);
  // FILENAME is only used in error messages.
  static PhysicsSettings FromJson(const nlohmann::json& json, const std::string& fileName);
  // assets/data/physics.json, read on first use and kept for the process; the
  // defaults when the project has no such file. Throws DataError when it is bad,
  // and the same error again on every later call, without reading it again.
  static const PhysicsSettings& Project();

  Vec2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;

  // The name of LAYER (0..31); empty for an unnamed layer.
  const std::string& LayerName(int layer) const;
  // The layer called NAME, or -1.
  int NameToLayer(std::string_view name) const;
  // The layers called NAMES. Every name must be a layer's (a programmer mistake
  // otherwise; names read from data are checked with NameToLayer first).
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;
  void SetLayerName(int layer, std::string name);

  // Whether colliders on layers A and B touch; symmetric.
  bool Collides(int a, int b) const { return (rows_[Checked(a)] >> Checked(b)) & 1u; }
  void SetCollides(int a, int b, bool collide);
  // The layers that LAYER touches.
  LayerMask CollisionMask(int layer) const { return {rows_[Checked(layer)]}; }

 private:
  static int Checked(int layer);
  static PhysicsSettings Read(const nlohmann::json& json, ReadContext& ctx);

  std::array<std::string, kLayerCount> names_;
  std::array<uint32_t, kLayerCount> rows_;
};

}  // namespace eng
