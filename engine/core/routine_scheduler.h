#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class Component;

// Keeps the started routines and Invoke calls of the current engine and resumes
// those whose wait is over (frame step 5).
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineId Start(Component* owner, std::string name, Routine routine);
  void Stop(Component* owner, const std::string& name);
  void Stop(Component* owner, RoutineId id);
  void StopAll(Component* owner);
  bool IsRunning(const Component* owner, const std::string& name) const;

  void ScheduleInvoke(Component* owner, std::string method, double due);
  void CancelInvoke(Component* owner, const std::string* method);
  bool IsInvoking(const Component* owner, const std::string& method) const;

  // Resumes due routines, then runs due Invoke calls.
  void Tick();
  void Clear();
  size_t RunningCount() const;

 private:
  struct Entry {
    RoutineId id;
    Handle owner;
    Component* ownerPtr;
    std::string name;
    Routine::Handle coroutine;
    bool running = false;
    bool dead = false;
  };
  struct PendingInvoke {
    Handle owner;
    std::string method;
    double due;
    bool dead = false;
  };
  bool Due(const Entry& e) const;
  void Resume(size_t index);
  void Kill(Entry& e);
  void Sweep();

  std::vector<Entry> entries_;
  std::vector<PendingInvoke> invokes_;
  RoutineId nextId_ = 1;
  int dead_ = 0;
  int depth_ = 0;
};

}  // namespace eng
