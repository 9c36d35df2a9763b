/*
 * Finds the components that want a pointer event and calls them. A component's pointerHooks() is a
 * bit mask indexed by PointerHook; the searches for an object and the choice of components to call
 * both test it through HandlesHook.
 */
#include "engine/hud/pointer_hooks.h"

#include <array>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {
namespace {

using Member = void (Component::*)(const PointerEventData&);

// Indexed by PointerHook, so the order must match the enum: Click is 4 and picks OnPointerClick.
constexpr std::array<Member, 9> kMembers{&Component::OnPointerEnter, &Component::OnPointerExit,
                                         &Component::OnPointerDown,  &Component::OnPointerUp,
                                         &Component::OnPointerClick, &Component::OnBeginDrag,
                                         &Component::OnDrag,         &Component::OnDrop,
                                         &Component::OnEndDrag};

}  // namespace

bool HandlesHook(const Component& c, PointerHook hook) { return (c.pointerHooks() >> static_cast<int>(hook)) & 1u; }

bool HasHandler(const GameObject& object, PointerHook hook) {
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && HandlesHook(*c, hook)) return true;
  return false;
}

GameObject* FindHandler(GameObject* object, PointerHook hook) {
  for (GameObject* o = object; o; o = o->Parent())
    if (HasHandler(*o, hook)) return o;
  return nullptr;
}

void SendHook(GameObject& object, PointerHook hook, const PointerEventData& e) {
  // Collected before the first call, because a handler may change the component list while it is
  // being walked.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object.components())
    if (HandlesHook(*c, hook)) targets.emplace_back(c.get());
  Member member = kMembers[static_cast<size_t>(hook)];
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    // Tested just before each call, as an earlier handler may have destroyed or disabled this
    // target.
    if (c && c->isActiveAndEnabled()) (c->*member)(e);
  }
}

}  // namespace eng
