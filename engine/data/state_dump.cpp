/*
 * Turns a running scene into one JSON value for inspection. DumpState walks the scene's objects
 * and hands each to DumpObject, which writes the object's own state and then its components
 * through the type registry's field lists. Clock values and stored settings are added around that
 * list.
 */
#include "engine/data/state_dump.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/store/settings.h"

namespace eng {

Json DumpObject(const GameObject& o) {
  const Transform* t = o.transform();
  Vec3 p = t->position();
  Json components = Json::array();
  for (const auto& c : o.components()) {
    // The transform is left out because its position, rotation and scale are written on the object
    // itself.
    if (c.get() == t) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    // The registered fields go in first, so "type" and "enabled" below replace a field of the same
    // name. componentOwner turns the Component pointer into the address the field functions
    // expect.
    Json entry = type ? TypeRegistry::WriteFields(*type, type->componentOwner(c.get())) : Json::object();
    entry["type"] = type ? type->name : std::string("(unregistered)");
    entry["enabled"] = c->enabled();
    components.push_back(std::move(entry));
  }
  GameObject* parent = o.Parent();
  return Json{{"name", o.name},
              {"tag", o.tag.str()},
              {"layer", o.layer},
              {"active", o.activeSelf()},
              {"activeInHierarchy", o.activeInHierarchy()},
              {"position", Json::array({p.x, p.y, p.z})},
              {"rotation", t->angle()},
              {"scale", Json::array({t->localScale().x, t->localScale().y})},
              {"parent", parent ? Json(parent->name) : Json(nullptr)},
              {"components", std::move(components)}};
}

Json DumpState(const Scene& scene) {
  Json objects = Json::array();
  for (const GameObject* o : scene.AllObjects()) objects.push_back(DumpObject(*o));
  Json settings = Json::object();
  // With no settings store open, "settings" stays an empty object.
  if (Settings::IsOpen())
    for (auto& [key, value] : Settings::Get().All())
      settings[key] = std::holds_alternative<int>(value) ? Json(std::get<int>(value)) : Json(std::get<std::string>(value));
  return Json{{"scene", scene.name()},
              {"frame", Time::frameCount()},
              {"time", Time::time()},
              {"timeScale", Time::timeScale},
              {"objects", std::move(objects)},
              {"settings", std::move(settings)}};
}

}  // namespace eng
