#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
  std::vector<uint32_t> free;
  int live = 0;
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].object = this;
  handle_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& slot = r.slots[handle_.index];
  assert(slot.object == this && "object slot corrupted");
  slot.object = nullptr;
  ++slot.generation;
  r.free.push_back(handle_.index);
  --r.live;
}

Object* Object::Lookup(Handle handle) {
  if (handle.index == 0) return nullptr;
  Registry& r = Reg();
  if (handle.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

int Object::LiveCount() { return Reg().live; }

}  // namespace eng
