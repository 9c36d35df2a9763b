/*
 * Carries the objects of one scene through their life: creation, wake-up, finds and destruction. A
 * component whose object becomes active gets Awake once, then OnEnable, which puts it in the
 * update lists and queues its Start for RunPendingStarts. Destroying runs the hooks first and only
 * sets removed_; the memory goes later, when TearDown or DestroyMarked erases such objects. The
 * hooks are game code and may change the scene under a running loop, so loops work on copies,
 * swapped-out queues or indexes, and flags are set before the hook they guard.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/engine.h"

namespace eng {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {
  if (!live_) buildDepth_ = 1;  // a prototype store never wakes its objects
}

Scene::~Scene() { TearDown(); }

void Scene::TearDown() {
  tearingDown_ = true;
  // OnDestroy may create objects; keep going until the scene is empty.
  for (int round = 0; !objects_.empty() && round < 16; ++round) {
    // The round limit ends the loop even if OnDestroy creates an object every time. Objects are
    // erased after the whole round, so the pointers in roots stay good while it runs.
    std::vector<GameObject*> roots = RootObjects();
    for (GameObject* r : roots) DestroyNow(r);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
  }
  // Whatever is left after 16 rounds is freed here without DestroyNow. The tables below hold plain
  // pointers to these objects and must be emptied with them.
  objects_.clear();
  tagged_.clear();
  for (auto& l : lists_) l.clear();
  startQueue_.clear();
  markedObjects_.clear();
  markedComponents_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  GameObject* o = objects_.back().get();
  o->scene_ = this;
  // Grows with each object, so objects_ is sorted by it; the tag lists are searched by this
  // number.
  o->order_ = ++created_;
  o->AddComponent<Transform>();
  // With false the local values stay as they are and are read relative to the parent.
  if (parent) o->transform()->SetParent(parent, false);
  return o;
}

namespace {
bool Findable(const GameObject* o) { return !o->IsMarkedForDestroy() && o->activeInHierarchy(); }

// Compares names from the last one upwards. For "Hull/Propeller" the object must be named
// Propeller and its parent Hull; what lies above Hull is not looked at, so a path need not begin
// at a root.
bool PathMatches(const GameObject* o, std::string_view path) {
  // "A/B/C" names the object C whose parent is B whose parent is A.
  while (true) {
    auto slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!o || o->name != last) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    o = o->Parent();
  }
}
}  // namespace

// If several objects match, the one created first wins.
GameObject* Scene::Find(std::string_view nameOrPath) const {
  for (const auto& o : objects_)
    if (Findable(o.get()) && PathMatches(o.get(), nameOrPath)) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  if (const std::vector<GameObject*>* tagged = Tagged(tag)) {
    for (GameObject* o : *tagged)
      if (Findable(o)) return o;
    return nullptr;
  }
  for (const auto& o : objects_)
    if (o->tag == tag && Findable(o.get())) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (const std::vector<GameObject*>* tagged = Tagged(tag)) {
    for (GameObject* o : *tagged)
      if (Findable(o)) out.push_back(o);
    return out;
  }
  for (const auto& o : objects_)
    if (o->tag == tag && Findable(o.get())) out.push_back(o.get());
  return out;
}

// Null means "not indexed, scan objects_". A tag that no object has gives an empty list instead,
// so the caller answers at once without a scan.
const std::vector<GameObject*>* Scene::Tagged(std::string_view tag) const {
  // Most objects keep the default tag: they are not indexed, a find for it reads them all.
  if (tag == GameObject::kUntagged) return nullptr;
  static const std::vector<GameObject*> none;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? &none : &it->second;
}

bool Scene::CreatedBefore(const GameObject* a, uint64_t order) { return a->order_ < order; }

// Expects o->tag to hold the new tag already; FROM is the one it had before.
void Scene::Retag(GameObject* o, const std::string& from) {
  if (o->removed_) return;  // already out of the index
  Untag(o, from);
  if (o->tag == GameObject::kUntagged) return;
  std::vector<GameObject*>& list = tagged_[o->tag.str()];
  // Keeps creation order: among objects of order 2, 5 and 9, one of order 7 goes in before 9.
  // FindWithTag therefore returns the oldest match, as a scan would.
  list.insert(std::lower_bound(list.begin(), list.end(), o->order_, CreatedBefore), o);
}

void Scene::Untag(GameObject* o, const std::string& tag) {
  if (tag == GameObject::kUntagged) return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  std::vector<GameObject*>& list = it->second;
  // The search is by order, so the pointer is compared as well; an object that is not in the list
  // leaves it untouched.
  auto at = std::lower_bound(list.begin(), list.end(), o->order_, CreatedBefore);
  if (at != list.end() && *at == o) list.erase(at);
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->Parent()) out.push_back(o.get());
  return out;
}

// Builds nest and only the outermost end wakes anything. A prototype store starts at depth 1, so
// its builds go from 2 back to 1 and stop here. A null ROOT wakes the whole scene.
void Scene::EndBuild(GameObject* root) {
  SHEEP_CHECK(buildDepth_ > 0, "EndBuild without BeginBuild");
  if (--buildDepth_ > 0) return;
  if (root) {
    if (root->activeInHierarchy()) ActivateHierarchy(root);
  } else {
    for (GameObject* r : RootObjects())
      if (r->activeInHierarchy()) ActivateHierarchy(r);
  }
}

// A component skipped here keeps awakened_ false, and ActivateHierarchy catches up on its Awake
// later.
void Scene::ComponentAttached(Component* c) {
  if (Building() || !c->gameObject_->activeInHierarchy()) return;
  c->awakened_ = true;
  c->Awake();
  // All three are tested after Awake, which may have disabled the component, switched the object
  // off or got it enabled already.
  if (c->enabled_ && c->gameObject_->activeInHierarchy() && !c->onEnableCalled_) EnableComponent(c);
}

// Goes depth first: an object's own components wake before those of its children. On a later
// activation awakened_ is already set, so only OnEnable runs again.
void Scene::ActivateHierarchy(GameObject* o) {
  // By index, with the size read anew each time, because a hook may add components and move the
  // array.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    if (!o->activeInHierarchy()) return;  // a hook switched the object off again
    Component* c = o->components_[i].get();
    if (c->markedForDestroy_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->onEnableCalled_ && o->activeInHierarchy()) EnableComponent(c);
  }
  // A copy, since a hook may re-parent children during the loop.
  std::vector<Transform*> children = o->transform_->children();
  for (Transform* child : children)
    if (child->gameObject()->activeSelf_ && o->activeInHierarchy()) ActivateHierarchy(child->gameObject());
}

void Scene::DeactivateHierarchy(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->onEnableCalled_) DisableComponent(c);
  }
  std::vector<Transform*> children = o->transform_->children();
  // A child that is switched off itself was not active before, so its branch has nothing to
  // disable.
  for (Transform* child : children)
    if (child->gameObject()->activeSelf_) DeactivateHierarchy(child->gameObject());
}

void Scene::EnableComponent(Component* c) {
  if (c->onEnableCalled_) return;
  c->onEnableCalled_ = true;
  // Must come before AddToLists, which copies the sleep bits into the new slots.
  c->asleep_ = 0;
  AddToLists(c);
  c->OnEnable();
  // startQueued_ keeps a component that is switched off and on again before its Start from being
  // queued twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(Ref<Component>(c));
  }
}

// Undoes EnableComponent but leaves a queued Start in place; RunPendingStarts drops it if the
// component is still disabled then.
void Scene::DisableComponent(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  RemoveFromLists(c);
  c->StopAllCoroutines();
  c->OnDisable();
}

void Scene::AddToLists(Component* c) {
  for (int k = 0; k < 3; ++k) {
    // Bit k of hooks_ stands for list k: hooks_ of 5 (1 + 4) enters UpdateList and LateList. An
    // index of -1 means "not in this list".
    if (!(c->hooks_ & (1 << k)) || c->listIndex_[k] >= 0) continue;
    c->listIndex_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back({c, (c->asleep_ & (1 << k)) != 0});
  }
}

void Scene::MarkAsleep(Component* c) {
  for (int k = 0; k < 3; ++k)
    if (int i = c->listIndex_[k]; i >= 0) lists_[k][static_cast<size_t>(i)].asleep = (c->asleep_ & (1 << k)) != 0;
}

void Scene::WakeSiblings(GameObject* o) {
  for (const auto& c : o->components_)
    if (c->asleep_) {
      c->asleep_ = 0;
      MarkAsleep(c.get());
    }
}

void Scene::RemoveFromLists(Component* c) {
  for (int k = 0; k < 3; ++k) {
    int i = c->listIndex_[k];
    if (i < 0) continue;
    // Empties the slot instead of erasing it, so the listIndex_ of every other component stays
    // right until Compact.
    lists_[k][static_cast<size_t>(i)] = {nullptr, false};
    c->listIndex_[k] = -1;
    ++holes_[k];
  }
}

void Scene::Compact() {
  for (int k = 0; k < 3; ++k) {
    if (holes_[k] == 0) continue;
    auto& l = lists_[k];
    l.erase(std::remove_if(l.begin(), l.end(), [](const Slot& s) { return !s.component; }), l.end());
    // Closing the holes moves later slots forward: in A, hole, C the index of C goes from 2 to 1.
    // Indexes taken before this call are no longer good.
    for (size_t i = 0; i < l.size(); ++i) l[i].component->listIndex_[k] = static_cast<int>(i);
    holes_[k] = 0;
  }
}

void Scene::RunPendingStarts() {
  if (startQueue_.empty()) return;
  std::vector<Ref<Component>> queue;
  // Starts queued by a Start hook land in the fresh queue and wait for the next call.
  queue.swap(startQueue_);
  for (const Ref<Component>& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared even when Start is skipped below, or the component could never be queued again.
    c->startQueued_ = false;
    if (c->started_ || !c->onEnableCalled_ || c->markedForDestroy_) continue;
    c->started_ = true;
    c->Start();
  }
}

// Takes ROOT and everything below it out of play but frees nothing; the caller erases objects with
// removed_ set.
void Scene::DestroyNow(GameObject* root) {
  if (root->activeInHierarchy()) DeactivateHierarchy(root);
  // Collect the subtree first: OnDestroy may re-parent or create objects.
  std::vector<GameObject*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform_->children()) subtree.push_back(c->gameObject());
  for (GameObject* o : subtree) {
    o->markedForDestroy_ = true;
    o->removed_ = true;
    // Comes after removed_ is set, so a tag change in a later hook cannot put the object back in
    // the index.
    Untag(o, o->tag);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->StopAllCoroutines();
      if (Engine::Exists()) Engine::Get().routines().CancelInvoke(c, nullptr);
      // Components that never woke get no OnDestroy, and clearing the flag first keeps it from
      // running twice.
      if (c->awakened_) {
        c->awakened_ = false;
        c->OnDestroy();
      }
      RemoveFromLists(c);
    }
  }
  // Only the link to a surviving parent is cut; links inside the subtree go when its objects are
  // freed.
  if (Transform* p = root->transform_->parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform_), siblings.end());
    root->transform_->parent_ = nullptr;
  }
}

void Scene::DestroyComponentNow(Component* c) {
  // Read first, because c is not touched again once it is detached.
  GameObject* o = c->gameObject_;
  if (c->onEnableCalled_) DisableComponent(c);
  c->StopAllCoroutines();
  Engine::Get().routines().CancelInvoke(c, nullptr);
  if (c->awakened_) {
    c->awakened_ = false;
    c->OnDestroy();
  }
  RemoveFromLists(c);
  o->DetachComponent(c);
  WakeSiblings(o);
}

void Scene::DestroyMarked() {
  // Hooks may mark more, which the next round takes. Marks left after 16 rounds stay queued for
  // the next call.
  for (int round = 0; (!markedObjects_.empty() || !markedComponents_.empty()) && round < 16; ++round) {
    std::vector<Component*> comps;
    comps.swap(markedComponents_);
    for (Component* c : comps)
      if (!c->gameObject_->removed_) DestroyComponentNow(c);
    std::vector<GameObject*> marked;
    marked.swap(markedObjects_);
    // Only the topmost marked objects: children go with their parents.
    for (GameObject* o : marked) {
      bool underMarked = false;
      for (GameObject* p = o->Parent(); p; p = p->Parent())
        if (std::find(marked.begin(), marked.end(), p) != marked.end()) underMarked = true;
      // removed_ also covers an object marked twice, or one that already went with another
      // subtree.
      if (!underMarked && !o->removed_) DestroyNow(o);
    }
    Compact();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
  }
}

}  // namespace eng
