#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {

class Engine;

// A facility that takes part in the frame: input, physics, rendering, audio.
// Systems are registered once per process (EngineSystems::Register) and every
// Engine creates one of each, in ascending order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // A new scene exists and is still empty (per-scene worlds are made here).
  virtual void OnSceneCreated(Scene& scene) {}
  // The scene's objects are all gone; the scene itself goes next.
  virtual void OnSceneDestroyed(Scene& scene) {}
  // Frame step 2: device events become action changes and pointer events.
  virtual void Input() {}
  // Inside step 3, after FixedUpdate of every component: step the world, report contacts.
  virtual void FixedStep() {}
  // Step 7; skipped by a headless run without a renderer.
  virtual void Render() {}
  // After the frame's destructions and scene load.
  virtual void EndFrame() {}
};

class EngineSystems {
 public:
  using Factory = std::function<std::unique_ptr<EngineSystem>()>;
  // Call from a static initialiser. ORDER sorts the systems within every hook.
  static bool Register(std::string name, int order, Factory factory);
};

// Runs one scene at a time, frame by frame, in this order:
//   1 Start of components that have not started, 2 Input, 3 fixed physics steps
//   (FixedUpdate, then the systems' FixedStep) for the scaled time accumulated,
//   4 Update, 5 routines and Invoke calls that are due, 6 LateUpdate, 7 Render,
//   8 marked objects are destroyed, then a pending scene load replaces the scene.
// There is one Engine at a time; Engine::Get() reaches it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  Scene& scene() { return *scene_; }

  // Replaces the scene with assets/scenes/NAME.json at the end of this frame.
  // A scene that cannot be loaded is reported and the current one stays.
  void LoadScene(const std::string& name);
  // Replaces the scene at once; throws DataError when it cannot be loaded.
  void LoadSceneNow(const std::string& name);
  // An empty scene (tests build their objects by hand).
  void NewEmptyScene(const std::string& name = "Untitled");
  bool HasPendingLoad() const { return !pendingScene_.empty(); }

  // Live reload: reads the current scene again from its file, with every template,
  // data asset and project settings file, at the end of this frame (after a pending
  // load). The stored settings and process-wide state stay; a data asset whose file
  // is unchanged keeps what the game changed in it. The scene starts afresh, with the
  // time flowing at 1 (the running one may have stood paused). A bad file leaves the
  // scene and every cache as they were; the error is logged once and kept in
  // lastReload().
  void Reload() { reloadRequested_ = true; }
  // The same at once (not from inside a frame's updates). False when it failed.
  bool ReloadNow();
  struct ReloadOutcome {
    int count = 0;  // reloads tried by this engine
    bool failed = false;
    std::string error;  // of the last one that failed
  };
  const ReloadOutcome& lastReload() const { return lastReload_; }

  // Asks the run to end: the application stops after the current frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Runs one frame that took FRAMESECONDS of unscaled time.
  void Frame(double frameSeconds);
  void RunFrames(int count, double frameSeconds = 1.0 / 60.0);

  RoutineScheduler& routines() { return routines_; }

  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Destroy at the end of the frame in which DELAY runs out (0: this frame).
  void Destroy(GameObject* object, double delay = 0);
  void Destroy(Component* component, double delay = 0);

 private:
  void Step3Physics();
  void RunDelayedDestroys();
  void ReplaceScene(std::unique_ptr<Scene> next);

  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  RoutineScheduler routines_;
  std::string pendingScene_;
  bool reloadRequested_ = false;
  ReloadOutcome lastReload_;
  bool quitRequested_ = false;
  double fixedAccumulator_ = 0;
  struct DelayedDestroy {
    Handle target;
    bool isComponent;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
};

// Shorthands for game code.
inline void Destroy(GameObject* object, double delay = 0) { Engine::Get().Destroy(object, delay); }
inline void Destroy(Component* component, double delay = 0) { Engine::Get().Destroy(component, delay); }
inline Scene& CurrentScene() { return Engine::Get().scene(); }

}  // namespace eng
