#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {

// The objects of one loaded scene and the bookkeeping of their lifecycle.
// Owned by the Engine; replaced whole by a scene load.
class Scene {
 public:
  // LIVE is false for the hidden store of template prototypes: nothing in it ever wakes.
  explicit Scene(std::string name, bool live = true);
  // Destroys every object at once (OnDisable, OnDestroy), children with parents.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // A new active object with only a Transform, under PARENT or at the root.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

  // Active objects only (as everywhere in finds). NAME may be a path "Root/Child".
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->markedForDestroy_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->markedForDestroy_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }

  // Every object, active or not, in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const { return objects_.size(); }

  // While a build is open, new objects and components wait; EndBuild runs Awake and
  // OnEnable over ROOT's hierarchy (what Instantiate and a scene load do).
  void BeginBuild() { ++buildDepth_; }
  void EndBuild(GameObject* root);
  bool Building() const { return buildDepth_ > 0; }
  bool live() const { return live_; }

  // Destroys every object now, with their OnDisable and OnDestroy.
  void TearDown();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  friend class Transform;

  enum List { UpdateList, FixedList, LateList };
  // A place in an update list; a sleeping hook is skipped without reading its component.
  struct Slot {
    Component* component;
    bool asleep;
  };

  void ComponentAttached(Component* c);
  void ActivateHierarchy(GameObject* o);
  void DeactivateHierarchy(GameObject* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void MarkAsleep(Component* c);
  void WakeSiblings(GameObject* o);
  // The index of tags: every object whose tag is not the default one, by tag.
  void Retag(GameObject* o, const std::string& from);
  void Untag(GameObject* o, const std::string& tag);
  const std::vector<GameObject*>* Tagged(std::string_view tag) const;
  static bool CreatedBefore(const GameObject* a, uint64_t order);
  void RunPendingStarts();
  void DestroyNow(GameObject* o);
  void DestroyComponentNow(Component* c);
  void DestroyMarked();
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // In creation order, as objects_.
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
  uint64_t created_ = 0;
  std::vector<Slot> lists_[3];
  int holes_[3] = {0, 0, 0};
  std::vector<Ref<Component>> startQueue_;
  std::vector<GameObject*> markedObjects_;
  std::vector<Component*> markedComponents_;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
  bool live_ = true;
};

}  // namespace eng
