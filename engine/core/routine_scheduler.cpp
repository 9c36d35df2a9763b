/*
 * Runs the coroutines and delayed method calls of components. Start runs a routine up to its first
 * wait; Tick resumes the routines that are due, then makes the due calls, then sweeps. Stopping or
 * cancelling only marks an entry dead, and Sweep erases it later, so positions in the lists hold
 * while game code runs. Owners are kept as handles, so an entry whose component is gone is
 * recognised and passed over.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"

namespace eng {

// Rethrows the exception in flight to learn its type. Once this returns, the coroutine stands at
// its final suspend, so Resume sees it as done and retires it like one that ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("a routine ended with an unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  RoutineId id = nextId_++;
  entries_.push_back({id, owner->GetHandle(), owner, std::move(name), h});
  // Counted before Resume, because a routine that ends without waiting is taken off the count in
  // there.
  ++owner->routineCount_;
  Resume(entries_.size() - 1);
  return id;
}

// Takes an index, not a reference: the routine may start others, and the growing vector may move
// its entries. That is why the entry is fetched afresh after the resume.
void RoutineScheduler::Resume(size_t index) {
  Routine::Handle h = entries_[index].coroutine;
  entries_[index].running = true;
  ++depth_;
  h.resume();  // may start routines (entries_ grows) or stop this one
  --depth_;
  Entry& e = entries_[index];
  e.running = false;
  if (!e.dead && h.done()) Kill(e);
  // Still holds a coroutine here only if the routine was stopped while it ran; Kill left the frame
  // alone then, since its code was executing.
  if (e.dead && e.coroutine) {
    e.coroutine.destroy();
    e.coroutine = {};
  }
}

void RoutineScheduler::Kill(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  ++dead_;
  // The raw pointer is followed only after the handle has shown that the owner still lives.
  if (Object::Lookup(e.owner)) --e.ownerPtr->routineCount_;
  if (!e.running && e.coroutine) {
    e.coroutine.destroy();
    e.coroutine = {};
  }
}

// The handle is compared as well as the pointer, because a new component may sit at the address of
// a destroyed one.
void RoutineScheduler::Stop(Component* owner, const std::string& name) {
  for (Entry& e : entries_)
    if (!e.dead && e.ownerPtr == owner && e.owner == owner->GetHandle() && e.name == name) Kill(e);
}

void RoutineScheduler::Stop(Component* owner, RoutineId id) {
  for (Entry& e : entries_)
    if (!e.dead && e.id == id && e.owner == owner->GetHandle()) Kill(e);
}

void RoutineScheduler::StopAll(Component* owner) {
  for (Entry& e : entries_)
    if (!e.dead && e.ownerPtr == owner && e.owner == owner->GetHandle()) Kill(e);
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.dead && e.owner == owner->GetHandle() && e.name == name;
  });
}

bool RoutineScheduler::Due(const Entry& e) const {
  const RoutineWait& w = e.coroutine.promise().wait;
  // The frame was noted at the suspend, so even Wait(0) in frame 10 resumes in frame 11 at the
  // earliest.
  if (Time::frameCount() <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::Frame: return true;
    // Times that fall short of the mark by no more than the tolerance count as reached.
    case RoutineWait::Kind::Scaled: return Time::time() >= w.until - Time::dueTolerance;
    case RoutineWait::Kind::Realtime: return Time::unscaledTime() >= w.until - Time::dueTolerance;
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
  }
  return true;
}

void RoutineScheduler::ScheduleInvoke(Component* owner, std::string method, double due) {
  const TypeInfo* type = TypeRegistry::Of(*owner);
  // An unknown method name is refused here, at the Invoke, and not when the call falls due.
  SHEEP_CHECK_OR_RETURN(type && type->FindMethod(method),
                        "Invoke(\"" + method + "\") on " + owner->gameObject()->name + ": " +
                            (type ? type->name : std::string("its type")) + " registers no such method");
  invokes_.push_back({owner->GetHandle(), std::move(method), due});
}

// A null METHOD cancels every pending call of the owner.
void RoutineScheduler::CancelInvoke(Component* owner, const std::string* method) {
  for (PendingInvoke& p : invokes_)
    if (p.owner == owner->GetHandle() && (!method || p.method == *method)) p.dead = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    return !p.dead && p.owner == owner->GetHandle() && p.method == method;
  });
}

void RoutineScheduler::Tick() {
  // The count is taken first: routines started during this pass have already run to their first
  // wait and are next looked at in a later Tick.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead || !Object::Lookup(entries_[i].owner)) continue;
    if (Due(entries_[i])) Resume(i);
  }
  size_t m = invokes_.size();
  for (size_t i = 0; i < m; ++i) {
    if (invokes_[i].dead || Time::time() < invokes_[i].due - Time::dueTolerance) continue;
    // Marked before the call, so the method sees itself as no longer pending and may Invoke itself
    // again; the new entry lies beyond m and waits for a later Tick.
    invokes_[i].dead = true;
    auto* owner = static_cast<Component*>(Object::Lookup(invokes_[i].owner));
    if (!owner) continue;
    // Copied, because the call may add to invokes_ and move the entry it came from.
    std::string method = invokes_[i].method;
    if (const TypeInfo* type = TypeRegistry::Of(*owner))
      if (const MethodInfo* info = type->FindMethod(method)) info->call(type->componentOwner(owner), nullptr);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  // A Resume further up the stack still holds an index into entries_, which erasing would shift.
  if (depth_ > 0) return;
  if (dead_ > 0) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
    dead_ = 0;
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& p) { return p.dead; }),
                 invokes_.end());
}

// Must not run from inside a routine, since only a suspended coroutine may be destroyed.
void RoutineScheduler::Clear() {
  for (Entry& e : entries_)
    if (e.coroutine) e.coroutine.destroy();
  entries_.clear();
  invokes_.clear();
  dead_ = 0;
}

size_t RoutineScheduler::RunningCount() const {
  // Dead entries stay in the list until a sweep, so its size would count too many.
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace eng
