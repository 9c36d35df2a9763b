#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/data/persistent_call.h"

namespace eng {

// Binds the pointer hooks of its object to calls in data (a drag surface that
// calls a map editor's methods, a picture that shows a caption while pressed).
// Because it handles every hook, events do not pass through it to the parents.
class EventTrigger final : public Component {
 public:
  std::vector<PersistentCall> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  std::vector<PersistentCall> onBeginDrag, onDrag, onDrop, onEndDrag;

  void OnPointerEnter(const PointerEventData&) override { InvokeCalls(onPointerEnter); }
  void OnPointerExit(const PointerEventData&) override { InvokeCalls(onPointerExit); }
  void OnPointerDown(const PointerEventData&) override { InvokeCalls(onPointerDown); }
  void OnPointerUp(const PointerEventData&) override { InvokeCalls(onPointerUp); }
  void OnPointerClick(const PointerEventData&) override { InvokeCalls(onPointerClick); }
  void OnBeginDrag(const PointerEventData&) override { InvokeCalls(onBeginDrag); }
  void OnDrag(const PointerEventData&) override { InvokeCalls(onDrag); }
  void OnDrop(const PointerEventData&) override { InvokeCalls(onDrop); }
  void OnEndDrag(const PointerEventData&) override { InvokeCalls(onEndDrag); }
};

}  // namespace eng
