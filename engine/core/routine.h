#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/time.h"

namespace eng {

using RoutineId = uint64_t;

// What a suspended routine waits for before it resumes.
struct RoutineWait {
  enum class Kind { Frame, Scaled, Realtime, Until };
  Kind kind = Kind::Frame;
  double until = 0;           // scaled or unscaled seconds
  int64_t frame = 0;          // never resumes in the frame that suspended it
  std::function<bool()> condition;
};

// A C++20 coroutine owned by a component, written as
//   Routine Blink() { for (;;) { co_await Wait(0.5); Toggle(); } }
// and started with Component::StartCoroutine. It runs on the main thread; its
// waits resume in routine step of a later frame. Destroying a Routine that was
// never started frees it; once started, the scheduler owns it.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  // False once started or moved from.
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    wait.frame = Time::frameCount();
    h.promise().wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once SECONDS of scaled time have passed (stands still at time scale 0).
inline detail::WaitAwaiter Wait(double seconds) {
  return {{RoutineWait::Kind::Scaled, Time::time() + seconds, 0, {}}};
}
// Resumes once SECONDS of unscaled time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitRealtime(double seconds) {
  return {{RoutineWait::Kind::Realtime, Time::unscaledTime() + seconds, 0, {}}};
}
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, 0, {}}}; }
// Resumes in the first later frame in which CONDITION holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, 0, std::move(condition)}};
}

}  // namespace eng
