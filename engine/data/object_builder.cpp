/*
 * Creates scene objects from JSON descriptions or by copying existing hierarchies, in both cases
 * inside an open build. BuildObject walks a description parent first and has BuildOne make each
 * object: a description with a template starts from a clone of it and applies its own keys on top,
 * any other starts from a new object. CloneHierarchy works in two passes, first creating the
 * objects and components and recording which copy belongs to which original, then copying the
 * component fields with that record at hand. Errors in a description go through the ReadContext,
 * whose open scopes give the place.
 */
#include "engine/data/object_builder.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "engine/data/template_library.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/physics_settings.h"

namespace eng {
namespace {

const char* const kObjectKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                   "rotation", "scale", "components", "children", "template", "_comment"};

// A misspelt key such as "postion" fails here instead of being silently ignored, and the error's
// place ends in that key.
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

// An absent key gives FALLBACK. BuildOne mostly passes the object's present value, so what a
// template set stays unless the description names it.
template <class T>
T Get(const Json& desc, const char* key, ReadContext& ctx, T fallback) {
  if (!desc.contains(key)) return fallback;
  ReadContext::Scope s(ctx, key);
  T v = fallback;
  ReadValue(v, desc[key], ctx);
  return v;
}

// Adds a component for each entry of LIST. With OVERRIDING, for an object cloned from a template,
// an entry is applied to the component of the same type where there is one, and only the fields it
// names are read over it.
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
    // The loop runs to the end, so among several components of one type the last is taken.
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
    // The check waits until the context runs its deferred work, when more than this one component
    // has been read. It holds CTX by reference and the owner as a bare pointer, so both must still
    // exist then.
    if (type->check) ctx.Defer([type, owner = type->componentOwner(target), &ctx] { type->check(owner, ctx); });
  }
}

// How many levels T lies below its root.
int DepthOf(const Transform* t) {
  int depth = 0;
  for (; t && t->parent(); t = t->parent()) ++depth;
  return depth;
}

// How many levels the deepest descendant of O lies below it.
int HeightOf(const GameObject& o) {
  // An object without children has height 0. The stack is explicit, so a deep hierarchy does not
  // use up the call stack.
  int height = 0;
  std::vector<std::pair<const Transform*, int>> pending{{o.transform(), 0}};
  while (!pending.empty()) {
    auto [t, depth] = pending.back();
    pending.pop_back();
    height = std::max(height, depth);
    for (const Transform* c : t->children()) pending.emplace_back(c, depth + 1);
  }
  return height;
}

// Positions and angles end up in the physics world, which cannot take just any number.
void CheckBounds(const Json& desc, const char* key, ReadContext& ctx, const std::string& expected) {
  // EXPECTED is the result of a range test: empty means the value is in range, otherwise it is the
  // message. When the key is absent the value came from the object itself, and a JSON null is
  // shown as the value found.
  if (expected.empty()) return;
  ReadContext::Scope s(ctx, key);
  ctx.Fail(expected, desc.contains(key) ? desc[key] : Json());
}

void CheckDepth(int depth, ReadContext& ctx) {
  if (depth > kMaxHierarchyDepth)
    ctx.Fail("a hierarchy at most " + std::to_string(kMaxHierarchyDepth) + " levels deep");
}

// The object of DESC itself, at DEPTH levels below its root, without its children.
GameObject* BuildOne(const Json& desc, ReadContext& ctx, Scene& scene, Transform* parent, int depth) {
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
    // Tested before cloning, and with the prototype's full height, because the clone brings its
    // descendants along without passing through BuildObject. At depth 3 a prototype of height 2
    // reaches level 5.
    CheckDepth(depth + HeightOf(*prototype), ctx);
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
      // A negative result means that no layer has this name.
      o->layer = PhysicsSettings::Project().NameToLayer(layer.get<std::string>());
      if (o->layer < 0) ctx.Fail("a layer from 0 to 31 or the name of one in data/physics.json", layer);
    } else {
      ReadValue(o->layer, layer, ctx);
      if (o->layer < 0 || o->layer > 31) ctx.Fail("a layer from 0 to 31", layer);
    }
  }
  o->SetActive(Get<bool>(desc, "active", ctx, o->activeSelf()));
  Transform* t = o->transform();
  Vec3 position = Get<Vec3>(desc, "position", ctx, t->localPosition());
  CheckBounds(desc, "position", ctx, PointWithin(position.xy(), PhysicsLimits::kMaxCoordinate));
  // The test takes a point, so z is passed as x with a 0 beside it. Both tests come before the
  // position is set, so a value out of range does not reach the transform.
  CheckBounds(desc, "position", ctx, PointWithin({position.z, 0}, PhysicsLimits::kMaxCoordinate));
  t->SetLocalPosition(position);
  float angle = Get<float>(desc, "rotation", ctx, t->localAngle());
  CheckBounds(desc, "rotation", ctx, NumberWithin(angle, -PhysicsLimits::kMaxAngle, PhysicsLimits::kMaxAngle));
  t->SetLocalAngle(angle);
  if (desc.contains("scale")) {
    ReadContext::Scope s(ctx, "scale");
    const Json& sc = desc["scale"];
    Vec2 v;
    // A single number scales both axes: 2 becomes {2, 2}.
    if (sc.is_number()) {
      float k = 1;
      ReadValue(k, sc, ctx);
      v = {k, k};
    } else {
      ReadValue(v, sc, ctx);
    }
    if (!PointWithin(v, PhysicsLimits::kMaxScale).empty())
      ctx.Fail("a scale s or [sx, sy], each from " + std::to_string(static_cast<int>(-PhysicsLimits::kMaxScale)) +
                   " to " + std::to_string(static_cast<int>(PhysicsLimits::kMaxScale)),
               sc);
    t->SetLocalScale(v);
  }
  if (desc.contains("id")) {
    ReadContext::Scope s(ctx, "id");
    std::string id;
    ReadValue(id, desc["id"], ctx);
    if (id.empty() || id.find('/') != std::string::npos) ctx.Fail("an id without '/'", desc["id"]);
    ctx.AddId(id, o);
  }
  if (desc.contains("components")) ReadComponents(o, desc["components"], ctx, fromTemplate);
  return o;
}

}  // namespace

GameObject* BuildObject(const Json& desc, ReadContext& ctx, Scene& scene, Transform* parent) {
  SHEEP_CHECK(scene.Building(), "objects are built inside an open build");
  // Depth first with a stack of our own, so that a deep file cannot exhaust the call stack.
  struct Level {
    // Points into the description, which must therefore outlive the walk.
    const Json* children;
    size_t next;
    Transform* parent;
    int depth;   // of the children
    int scopes;  // places entered for this level, left when it is done
  };
  std::vector<Level> levels;
  // A deque does not move its elements when it grows at the end, so each Scope stays where it was
  // built. Places are left newest first, matching the way they nest.
  std::deque<ReadContext::Scope> places;
  // Opens a level for D's children and returns true, or returns false without entering a place
  // when there is no such key. The new level takes over SCOPES places the caller has entered plus
  // its own "children": 1 for the root, 2 for a child, whose index is the other one.
  auto enterChildren = [&](const Json& d, GameObject* o, int depth, int scopes) {
    if (!d.contains("children")) return false;
    places.emplace_back(ctx, "children");
    const Json& children = d["children"];
    if (!children.is_array()) ctx.Fail("an array of objects", children);
    // An empty array adds no level, so it is accepted even on an object at the depth limit.
    if (!children.empty()) CheckDepth(depth + 1, ctx);
    levels.push_back({&children, 0, o->transform(), depth + 1, scopes + 1});
    return true;
  };

  // DepthOf gives 0 both for no parent and for a parent that is a root; the added 1 tells them
  // apart. Without a parent the new object is at 0, under a root at 1, under a root's child at 2.
  int rootDepth = DepthOf(parent) + (parent ? 1 : 0);
  GameObject* root = BuildOne(desc, ctx, scene, parent, rootDepth);
  enterChildren(desc, root, rootDepth, 0);
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.children->size()) {
      // A finished level leaves its "children" place and, below the root, the index of the object
      // that owned it.
      for (int i = 0; i < level.scopes; ++i) places.pop_back();
      levels.pop_back();
      continue;
    }
    size_t index = level.next++;
    const Json& child = (*level.children)[index];
    // enterChildren may grow LEVELS and so invalidate the LEVEL reference; do not use it after
    // that call.
    int depth = level.depth;
    places.emplace_back(ctx, index);
    GameObject* o = BuildOne(child, ctx, scene, level.parent, depth);
    // Without a level to take it over, the index place is left at once; otherwise it stays until
    // that level is done.
    if (!enterChildren(child, o, depth, 1)) places.pop_back();
  }
  return root;
}

namespace {

// Copies one object without its children. Component fields are left at their defaults here: the
// pair goes into PAIRS, and CloneHierarchy fills the fields later.
GameObject* CopyOne(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map,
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
    // CreateObject has already made the copy's transform, and its values are set above, so adding
    // another is skipped.
    if (c.get() == src) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    SHEEP_CHECK(type && type->createComponent, "only registered component types can be copied");
    Component* copy = o->AddComponent(*type);
    copy->SetEnabled(c->enabled());
    map.Add(c.get(), copy);
    pairs.emplace_back(c.get(), copy);
  }
  return o;
}

// Children are copied in their order, each after its parent, without recursion.
void CreateCopies(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map,
                  std::vector<std::pair<const Component*, Component*>>& pairs) {
  std::vector<std::pair<const Transform*, Transform*>> pending{{original.transform(), parent}};
  while (!pending.empty()) {
    auto [src, into] = pending.back();
    pending.pop_back();
    GameObject* o = CopyOne(*src->gameObject(), scene, into, map, pairs);
    const auto& children = src->children();
    // Pushed in reverse because the stack hands out the last one first: children A, B are pushed
    // as B, A, so A and everything below it is made before B, and the siblings keep their order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, o->transform());
  }
}

}  // namespace

GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent) {
  SHEEP_CHECK(scene.Building(), "copies are made inside an open build");
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CreateCopies(original, scene, parent, map, pairs);
  // Runs only when the whole hierarchy exists, so a field that refers to an object or component
  // created later than its own can still be found in MAP.
  for (auto& [from, to] : pairs) {
    const TypeInfo* type = TypeRegistry::Of(*from);
    TypeRegistry::CopyFields(*type, type->componentOwner(to), type->componentOwner(const_cast<Component*>(from)), map);
  }
  // CopyOne recorded the root under the original itself, so the entry found is a GameObject and
  // the static_cast holds.
  return static_cast<GameObject*>(map.Find(original.GetHandle()));
}

}  // namespace eng
