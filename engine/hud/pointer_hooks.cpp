#include "engine/hud/pointer_hooks.h"

#include <array>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {
namespace {

using Member = void (Component::*)(const PointerEventData&);

constexpr std::array<Member, 9> kMembers{&Component::OnPointerEnter, &Component::OnPointerExit,
                                         &Component::OnPointerDown,  &Component::OnPointerUp,
                                         &Component::OnPointerClick, &Component::OnBeginDrag,
                                         &Component::OnDrag,         &Component::OnDrop,
                                         &Component::OnEndDrag};

// The hooks are plain virtual functions of Component, so whether a type overrides
// one is read from where its virtual call lands (GCC's bound member pointers).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using Plain = void (*)(Component*, const PointerEventData&);
Plain Target(Component& c, Member m) { return (Plain)(c.*m); }
#pragma GCC diagnostic pop

uint16_t OverriddenHooks(Component& c) {
  static const std::array<Plain, 9> base = [] {
    Component probe;
    std::array<Plain, 9> out{};
    for (size_t i = 0; i < kMembers.size(); ++i) out[i] = Target(probe, kMembers[i]);
    return out;
  }();
  uint16_t bits = 0;
  for (size_t i = 0; i < kMembers.size(); ++i)
    if (Target(c, kMembers[i]) != base[i]) bits = static_cast<uint16_t>(bits | (1u << i));
  return bits;
}

}  // namespace

bool HandlesHook(const Component& c, PointerHook hook) {
  static std::unordered_map<std::type_index, uint16_t> cache;
  std::type_index type(typeid(c));
  auto it = cache.find(type);
  if (it == cache.end()) it = cache.emplace(type, OverriddenHooks(const_cast<Component&>(c))).first;
  return (it->second >> static_cast<int>(hook)) & 1u;
}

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
  std::vector<Ref<Component>> targets;
  for (const auto& c : object.components())
    if (HandlesHook(*c, hook)) targets.emplace_back(c.get());
  Member member = kMembers[static_cast<size_t>(hook)];
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c && c->isActiveAndEnabled()) (c->*member)(e);
  }
}

}  // namespace eng
