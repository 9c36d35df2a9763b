#pragma once
#include "engine/hud/pointer_event_data.h"

namespace eng {

class Component;
class GameObject;

// The pointer hooks of Component, for dispatching them by kind.
enum class PointerHook { Enter, Exit, Down, Up, Click, BeginDrag, Drag, Drop, EndDrag };

// Whether the type of C overrides HOOK, that is, wants that event.
bool HandlesHook(const Component& c, PointerHook hook);
// Whether OBJECT carries an active and enabled component that handles HOOK.
bool HasHandler(const GameObject& object, PointerHook hook);
// OBJECT or its nearest ancestor that has a handler for HOOK; null when none has.
GameObject* FindHandler(GameObject* object, PointerHook hook);
// Calls HOOK on every active and enabled component of OBJECT that handles it, in
// component order. The handlers may change, deactivate or destroy anything.
void SendHook(GameObject& object, PointerHook hook, const PointerEventData& e);

}  // namespace eng
