#include "engine/physics/layer_mask_field.h"

#include "engine/data/type_registry.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace eng {

void FieldCodec<LayerMask>::Read(LayerMask& out, const Json& j, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("an array of layer names and layer numbers 0..31", j);
  // The names the scene's physics world goes by; the defaults when there is no world yet.
  static const PhysicsSettings defaults;
  const PhysicsSettings& settings = PhysicsSystem::Exists() ? Physics2D::World().Settings() : defaults;
  LayerMask mask = LayerMask::Nothing();
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope scope(ctx, i);
    const Json& e = j[i];
    if (e.is_number_integer()) {
      long long layer = e.get<long long>();
      if (layer < 0 || layer >= LayerMask::kLayerCount) ctx.Fail("a layer number from 0 to 31", e);
      mask = mask.With(static_cast<int>(layer));
    } else if (e.is_string()) {
      int layer = settings.NameToLayer(e.get<std::string>());
      if (layer < 0) {
        // With a broken settings file the names are missing because of it: that file's error is the one to tell.
        PhysicsSettings::Project();
        ctx.Fail("the name of a layer in the physics settings; '" + e.get<std::string>() + "' is none");
      }
      mask = mask.With(layer);
    } else {
      ctx.Fail("a layer name or a layer number", e);
    }
  }
  out = mask;
}

Json FieldCodec<LayerMask>::Write(LayerMask mask) {
  Json a = Json::array();
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
    if (mask.Contains(layer)) a.push_back(layer);
  return a;
}

}  // namespace eng
