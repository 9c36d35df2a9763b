/*
 * Gives each Object a numbered slot for its lifetime, which is what lets a Handle tell a live
 * object from a gone one. The constructor reuses a freed slot or adds one, and the destructor
 * empties it and raises its generation.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/check.h"

namespace eng {

struct ObjectRegistry {
  std::vector<Object::Slot> slots = std::vector<Object::Slot>(1);  // slot 0 is the null handle
  std::vector<uint32_t> free;
  int live = 0;

  void Publish() {
    Object::slots_ = slots.data();
    Object::slotCount_ = static_cast<uint32_t>(slots.size());
  }
};

namespace {
ObjectRegistry& Reg() {
  static ObjectRegistry r;
  return r;
}
}  // namespace

Object::Object() {
  ObjectRegistry& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
    // Growing may move the array, so the pointer and count that Lookup reads must be renewed.
    r.Publish();
  }
  r.slots[index].object = this;
  handle_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  ObjectRegistry& r = Reg();
  Slot& slot = r.slots[handle_.index];
  SHEEP_CHECK(slot.object == this, "object slot corrupted");
  slot.object = nullptr;
  // A handle {5, 1} stops matching once slot 5 moves on to generation 2, even after reuse.
  ++slot.generation;
  r.free.push_back(handle_.index);
  --r.live;
}

int Object::LiveCount() { return Reg().live; }

}  // namespace eng
