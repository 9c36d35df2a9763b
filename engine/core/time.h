#pragma once
#include <cstdint>

namespace eng {

// The frame clock. Scaled time stops at timeScale 0; unscaled time follows the
// frame time handed to the engine (the wall clock in a window, a fixed step in
// headless runs), so that "real-time" waits stay repeatable in tests.
class Time {
 public:
  // Global, and kept across scene loads. At 0 no physics steps run and scaled waits stand still.
  static inline double timeScale = 1.0;
  static inline double fixedDeltaTime = 0.02;
  // Waits, Invoke calls and delayed destructions fall due in the frame whose clock is
  // within this many seconds of their end: the clock sums many frame times, and game
  // code often gives its waits in float seconds (0.2f is not 0.2). Far below any frame time.
  static constexpr double dueTolerance = 1e-4;
  // A slow frame never runs more than this much scaled time of physics.
  static inline double maximumDeltaTime = 1.0 / 3.0;

  // Scaled seconds of this frame; inside FixedUpdate, the fixed step.
  static float deltaTime() { return static_cast<float>(inFixedStep_ ? fixedDeltaTime : deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  // Scaled seconds since the engine started; inside FixedUpdate, the time of the step.
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double fixedTime() { return fixedTime_; }
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup() { return unscaledTime_; }
  static int64_t frameCount() { return frameCount_; }
  static bool inFixedStep() { return inFixedStep_; }

  // Back to zero (a new engine); the time scale is left as it is.
  static void ResetClock();

 private:
  friend class Engine;
  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double fixedTime_ = 0;
  static inline double unscaledTime_ = 0;
  static inline int64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

inline void Time::ResetClock() {
  deltaTime_ = unscaledDeltaTime_ = time_ = fixedTime_ = unscaledTime_ = 0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

}  // namespace eng
