#pragma once
#include <cstdint>

namespace eng {

// The identity of a live object: a slot index and the slot's generation. A handle
// whose object is gone no longer matches its slot and reads as nothing.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNull() const { return index == 0; }
  constexpr bool operator==(const Handle&) const = default;
  constexpr uint64_t Bits() const { return (uint64_t(generation) << 32) | index; }
  static constexpr Handle FromBits(uint64_t bits) {
    return {uint32_t(bits & 0xffffffffu), uint32_t(bits >> 32)};
  }
};

// Anything a Ref<T> can point at: game objects and components. The slot is taken
// in the constructor and freed in the destructor.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }

  // The live object behind HANDLE, or null once it is gone. Inline: every Ref
  // dereference comes here.
  static Object* Lookup(Handle handle) {
    if (handle.index >= slotCount_) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  // How many objects are alive in the process (for tests and leaks).
  static int LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The registry's slots (slot 0 stands for the null handle and holds nothing), seen
  // here as a plain array so that a lookup needs no call and no guard.
  static inline const Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;
  friend struct ObjectRegistry;

  Handle handle_;
};

}  // namespace eng
