/*
 * Owns an object's components and keeps their links, the tag and the active state in step with the
 * scene. Attach is where a new component gets its owner, hook bits and Transform, before the scene
 * hears of it. The parent and child links live in the Transform, which the hierarchy methods ask.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::Tag& GameObject::Tag::operator=(std::string value) {
  if (value == value_) return *this;
  // The old tag is kept because the scene needs both the old and the new one to refile the object.
  std::string from = std::exchange(value_, std::move(value));
  if (owner_->scene_) owner_->scene_->Retag(owner_, from);
  return *this;
}

std::ostream& operator<<(std::ostream& os, const GameObject::Tag& t) { return os << t.str(); }

GameObject::~GameObject() {
  // Components go before the object so that none outlives its owner's handle.
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
  // An object outside a live scene counts as inactive whatever its own flag says.
  if (!scene_ || !scene_->live()) return false;
  for (const GameObject* o = this; o; o = o->Parent())
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Compares the effective state before and after: under an inactive parent the flag changes but
  // nothing is switched.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (!scene_ || scene_->Building() || was == now) return;
  if (now)
    scene_->ActivateHierarchy(this);
  else
    scene_->DeactivateHierarchy(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  SHEEP_CHECK(type.createComponent, "not a component type");
  return Attach(type.createComponent(), type.hooks, type.pointerHooks);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks, uint16_t pointerHooks) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->hooks_ = hooks;
  c->pointerHooks_ = pointerHooks;
  components_.push_back(std::move(component));
  // The first Transform attached becomes the object's own, and components attached before it
  // receive the pointer now.
  if (!transform_) {
    transform_ = dynamic_cast<Transform*>(c);
    if (transform_)
      for (const auto& other : components_) other->transform_ = transform_;
  }
  c->transform_ = transform_;
  if (scene_) {
    scene_->WakeSiblings(this);
    // Comes last, when the component is owned and all its links are set.
    scene_->ComponentAttached(c);
  }
  return c;
}

void GameObject::DetachComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  // Erasing the owning pointer deletes the component; one that is not in the list is ignored.
  if (it != components_.end()) components_.erase(it);
}

// ChildCount and Child need a Transform to be attached; Parent gives null without one.
int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::Child(int index) const { return transform_->GetChild(index)->gameObject(); }
GameObject* GameObject::Parent() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

}  // namespace eng
