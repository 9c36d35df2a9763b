/*
 * Places copies of templates and live objects in the engine's current scene. The overloads work
 * out the original, position, angle and parent, and end in the first one, which clones and places
 * the copy between BeginBuild and EndBuild, so it already stands at its final position when the
 * build closes.
 */
#include "engine/data/instantiate.h"

#include "engine/core/check.h"
#include "engine/data/object_builder.h"

namespace eng {

GameObject* Instantiate(const GameObject& original, Vec3 position, float angle, Transform* parent) {
  Scene& scene = Engine::Get().scene();
  scene.BeginBuild();
  GameObject* copy = CloneHierarchy(original, scene, parent);
  copy->transform()->SetPosition(position);
  copy->transform()->SetAngle(angle);
  scene.EndBuild(copy);
  return copy;
}

GameObject* Instantiate(const GameObject& original) {
  const Transform* t = original.transform();
  // An original from another scene, such as a template's prototype, may have a parent there; the
  // copy must not be attached to it, so it becomes a root.
  Transform* parent = original.scene() == &Engine::Get().scene() ? t->parent() : nullptr;
  return Instantiate(original, t->position(), t->angle(), parent);
}

GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float angle, Transform* parent) {
  SHEEP_CHECK(templ.prototype, "Instantiate of an empty template reference");
  return Instantiate(*templ.prototype, position, angle, parent);
}

GameObject* InstantiateAsAuthored(const TemplateRef& templ, Vec3 position, Transform* parent) {
  SHEEP_CHECK(templ.prototype, "Instantiate of an empty template reference");
  return Instantiate(*templ.prototype, position, templ.prototype->transform()->angle(), parent);
}

GameObject* InstantiatePath(const std::string& path, Vec3 position, float angle, Transform* parent) {
  return Instantiate(*TemplateLibrary::Load(path), position, angle, parent);
}

}  // namespace eng
