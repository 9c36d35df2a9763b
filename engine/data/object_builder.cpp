#include "engine/data/object_builder.h"

#include <cassert>

#include "engine/core/scene.h"
#include "engine/data/template_library.h"
#include "engine/physics/physics_settings.h"

namespace eng {
namespace {

const char* const kObjectKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                   "rotation", "scale", "components", "children", "template", "_comment"};

void CheckKeys(const Json& desc, ReadContext& ctx) {
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known = known || it.key() == k;
    if (!known) {
      ReadContext::Scope s(ctx, it.key());
      ctx.Fail("an object key (id, name, tag, layer, active, position, rotation, scale, components, children, "
               "template); '" + it.key() + "' is not one");
    }
  }
}

template <class T>
T Get(const Json& desc, const char* key, ReadContext& ctx, T fallback) {
  if (!desc.contains(key)) return fallback;
  ReadContext::Scope s(ctx, key);
  T v = fallback;
  ReadValue(v, desc[key], ctx);
  return v;
}

void ReadComponents(GameObject* o, const Json& list, ReadContext& ctx, bool overriding) {
  ReadContext::Scope s(ctx, "components");
  if (!list.is_array()) ctx.Fail("an array of components", list);
  for (size_t i = 0; i < list.size(); ++i) {
    ReadContext::Scope si(ctx, i);
    const Json& c = list[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ReadContext::Scope st(ctx, "type");
      ctx.Fail("a component with its \"type\" name");
    }
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->createComponent) {
      ReadContext::Scope st(ctx, "type");
      ctx.Fail("a registered component type; '" + typeName + "' is not one");
    }
    Component* target = nullptr;
    if (overriding)
      for (const auto& existing : o->components())
        if (TypeRegistry::Of(*existing) == type) target = existing.get();
    if (!target) target = o->AddComponent(*type);
    if (c.contains("enabled")) {
      ReadContext::Scope se(ctx, "enabled");
      bool enabled = true;
      ReadValue(enabled, c["enabled"], ctx);
      target->SetEnabled(enabled);
    }
    TypeRegistry::ReadFields(*type, type->componentOwner(target), c, ctx, {"type", "enabled", "_comment"});
  }
}

}  // namespace

GameObject* BuildObject(const Json& desc, ReadContext& ctx, Scene& scene, Transform* parent) {
  assert(scene.Building() && "objects are built inside an open build");
  if (!desc.is_object()) ctx.Fail("an object description", desc);
  CheckKeys(desc, ctx);

  GameObject* o = nullptr;
  bool fromTemplate = desc.contains("template");
  if (fromTemplate) {
    ReadContext::Scope s(ctx, "template");
    std::string path;
    ReadValue(path, desc["template"], ctx);
    GameObject* prototype = nullptr;
    try {
      prototype = TemplateLibrary::Load(path);
    } catch (const DataError& e) {
      ctx.FailNamed("a loadable template", e);
    }
    o = CloneHierarchy(*prototype, scene, parent);
  } else {
    o = scene.CreateObject("GameObject", parent);
  }

  o->name = Get<std::string>(desc, "name", ctx, fromTemplate ? o->name : std::string("GameObject"));
  o->tag = Get<std::string>(desc, "tag", ctx, o->tag);
  if (desc.contains("layer")) {
    ReadContext::Scope s(ctx, "layer");
    const Json& layer = desc["layer"];
    if (layer.is_string()) {
      o->layer = PhysicsSettings::Project().NameToLayer(layer.get<std::string>());
      if (o->layer < 0) ctx.Fail("a layer from 0 to 31 or the name of one in data/physics.json", layer);
    } else {
      ReadValue(o->layer, layer, ctx);
      if (o->layer < 0 || o->layer > 31) ctx.Fail("a layer from 0 to 31", layer);
    }
  }
  o->SetActive(Get<bool>(desc, "active", ctx, o->activeSelf()));
  Transform* t = o->transform();
  t->SetLocalPosition(Get<Vec3>(desc, "position", ctx, t->localPosition()));
  t->SetLocalAngle(Get<float>(desc, "rotation", ctx, t->localAngle()));
  if (desc.contains("scale")) {
    ReadContext::Scope s(ctx, "scale");
    const Json& sc = desc["scale"];
    if (sc.is_number()) {
      float k = 1;
      ReadValue(k, sc, ctx);
      t->SetLocalScale({k, k});
    } else {
      Vec2 v;
      ReadValue(v, sc, ctx);
      t->SetLocalScale(v);
    }
  }
  if (desc.contains("id")) {
    ReadContext::Scope s(ctx, "id");
    std::string id;
    ReadValue(id, desc["id"], ctx);
    if (id.empty() || id.find('/') != std::string::npos) ctx.Fail("an id without '/'", desc["id"]);
    ctx.AddId(id, o);
  }
  if (desc.contains("components")) ReadComponents(o, desc["components"], ctx, fromTemplate);
  if (desc.contains("children")) {
    ReadContext::Scope s(ctx, "children");
    const Json& children = desc["children"];
    if (!children.is_array()) ctx.Fail("an array of objects", children);
    for (size_t i = 0; i < children.size(); ++i) {
      ReadContext::Scope si(ctx, i);
      BuildObject(children[i], ctx, scene, t);
    }
  }
  return o;
}

namespace {

void CreateCopies(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map,
                  std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* o = scene.CreateObject(original.name, parent);
  o->tag = original.tag;
  o->layer = original.layer;
  o->SetActive(original.activeSelf());
  const Transform* src = original.transform();
  o->transform()->SetLocalPosition(src->localPosition());
  o->transform()->SetLocalAngle(src->localAngle());
  o->transform()->SetLocalScale(src->localScale());
  map.Add(&original, o);
  map.Add(src, o->transform());
  for (const auto& c : original.components()) {
    if (c.get() == src) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    assert(type && type->createComponent && "only registered component types can be copied");
    Component* copy = o->AddComponent(*type);
    copy->SetEnabled(c->enabled());
    map.Add(c.get(), copy);
    pairs.emplace_back(c.get(), copy);
  }
  for (Transform* child : src->children()) CreateCopies(*child->gameObject(), scene, o->transform(), map, pairs);
}

}  // namespace

GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent) {
  assert(scene.Building() && "copies are made inside an open build");
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CreateCopies(original, scene, parent, map, pairs);
  for (auto& [from, to] : pairs) {
    const TypeInfo* type = TypeRegistry::Of(*from);
    TypeRegistry::CopyFields(*type, type->componentOwner(to), type->componentOwner(const_cast<Component*>(from)), map);
  }
  return static_cast<GameObject*>(map.Find(original.GetHandle()));
}

}  // namespace eng
