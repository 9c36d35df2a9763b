#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/check.h"
#include "engine/core/object.h"

namespace eng {

// A weak handle to a game object or component. It reads as empty once the object
// has been destroyed, so it never dangles. Keep raw pointers only within one call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) : handle_(object ? object->GetHandle() : Handle{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}  // NOLINT

  // The object, or null once it is gone.
  T* Get() const { return static_cast<T*>(Object::Lookup(handle_)); }
  // Stops the program on an empty handle, in every build: test with Get() or bool
  // first where the object may be gone.
  T* operator->() const {
    T* p = Get();
    SHEEP_CHECK(p, "dereferenced an empty Ref: its object is gone or was never set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace eng
