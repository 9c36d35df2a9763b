#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class Scene;
class Transform;
struct TypeInfo;

// A named thing in a scene: tag, layer (0..31), active flag, a Transform (always
// its first component) and further components. Created by the scene, Instantiate
// or a template; removed only by Destroy.
class GameObject final : public Object {
 public:
  static constexpr const char* kUntagged = "Untagged";
  // Reads as the tag's string; setting it keeps the scene's index of tagged objects
  // (behind FindWithTag and FindGameObjectsWithTag) current.
  class Tag {
   public:
    explicit Tag(GameObject* owner) : owner_(owner) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = other.value_; }
    Tag& operator=(std::string value);
    operator const std::string&() const { return value_; }  // NOLINT: a tag reads as its string
    operator std::string_view() const { return value_; }    // NOLINT
    const std::string& str() const { return value_; }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& os, const Tag& t);

   private:
    GameObject* owner_;
    std::string value_ = kUntagged;
  };
  std::string name;
  Tag tag{this};
  int layer = 0;

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Switches the object and so its children: OnEnable/OnDisable, routines stop,
  // finds and physics leave it out while inactive.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True from Destroy until the end of the frame that removes it.
  bool IsMarkedForDestroy() const { return markedForDestroy_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), HooksOf<T>(), PointerHooksOf<T>()));
  }
  // Adds a component of a registered type by its type name.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The hierarchy seen from objects (the Transform holds it).
  int ChildCount() const;
  GameObject* Child(int index) const;
  GameObject* Parent() const;

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class Transform;
  explicit GameObject(std::string name);

  Component* Attach(std::unique_ptr<Component> component, uint8_t hooks, uint16_t pointerHooks);
  void DetachComponent(Component* component);

  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool markedForDestroy_ = false;
  bool removed_ = false;  // its OnDestroy ran; the scene frees it at once
  uint64_t order_ = 0;    // of creation in its scene: the order of finds
};

}  // namespace eng

namespace eng {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0, n = ChildCount(); i < n; ++i)
    if (T* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0, n = ChildCount(); i < n; ++i)
    for (T* t : Child(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->Parent())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
