#pragma once
#include <functional>
#include <string>

namespace eng {

// Everything that outlives a scene (statics, caches, process-wide settings) registers
// how to go back to a fresh launch, next to where it is defined:
//
//   const bool registered = eng::ProcessState::Register("templates", [] { TemplateLibrary::UnloadAll(); });
//
// ResetAll then puts the whole process back as it was at start, in one call: tests
// call it between cases that stand for separate launches. Call it with no Engine
// alive; resets run in the order of ORDER, then of registration.
class ProcessState {
 public:
  // From a static initialiser. NAME is for the reader of a failing reset.
  static bool Register(std::string name, std::function<void()> reset, int order = 0);
  static void ResetAll();
};

}  // namespace eng
