#pragma once

namespace eng {

// A component that also derives from this makes its object's drags begin at the
// pointer's first movement instead of after the event system's drag threshold
// (an on-screen joystick follows the finger at once).
class DragWithoutThreshold {
 public:
  virtual ~DragWithoutThreshold() = default;
};

}  // namespace eng
