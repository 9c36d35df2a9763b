/*
 * Drives the frame loop and owns the scene, the systems and the routine scheduler. Frame advances
 * the time values, runs the hooks in order, and leaves destruction and scene changes to its end,
 * when no update loop is walking the lists. Destroy calls only mark or queue their target;
 * RunDelayedDestroys turns due entries into marks, and the scene then removes what is marked.
 * Scene loads and reloads build the new scene first and meet in ReplaceScene, so a DataError while
 * building leaves the running scene in place.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/process_state.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "engine/data/project_files.h"
#include "engine/data/scene_file.h"

namespace eng {
namespace {

struct SystemEntry {
  std::string name;
  int order;
  EngineSystems::Factory factory;
};

// Created on first use, so static initialisers can register in whatever order they run, and never
// deleted, so it outlasts other statics.
std::vector<SystemEntry>& SystemTable() {
  static auto* table = new std::vector<SystemEntry>();
  return *table;
}

Engine*& Current() {
  static Engine* current = nullptr;
  return current;
}

// The variable exists only to make the registration run during static initialisation.
const bool timeRegistered [[maybe_unused]] = ProcessState::Register("time", [] {
  Time::timeScale = 1.0;
  Time::fixedDeltaTime = 0.02;
  Time::maximumDeltaTime = 1.0 / 3.0;
  Time::ResetClock();
  Clock::UseSystem();
});

}  // namespace

bool EngineSystems::Register(std::string name, int order, Factory factory) {
  SystemTable().push_back({std::move(name), order, std::move(factory)});
  return true;
}

Engine::Engine() {
  SHEEP_CHECK(!Current(), "only one Engine at a time");
  // Set before the factories run, so that a system's constructor can already call Engine::Get;
  // scene_ is still null then.
  Current() = this;
  Time::ResetClock();
  Clock::UseSystem();
  // Sorts a copy, leaving the table in registration order for the next Engine. The stable sort
  // keeps systems of equal order in that sequence.
  std::vector<SystemEntry> table = SystemTable();
  std::stable_sort(table.begin(), table.end(), [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
  for (const SystemEntry& e : table) systems_.push_back(e.factory());
  scene_ = std::make_unique<Scene>("Untitled");
  for (auto& s : systems_) s->OnSceneCreated(*scene_);
}

// Objects go while the systems still exist, then the systems let go of the scene before it is
// freed. Current is cleared last so that code run on the way can still reach the Engine.
Engine::~Engine() {
  scene_->TearDown();
  for (auto& s : systems_) s->OnSceneDestroyed(*scene_);
  scene_.reset();
  routines_.Clear();
  systems_.clear();
  Current() = nullptr;
}

Engine& Engine::Get() {
  SHEEP_CHECK(Current(), "no Engine exists");
  return *Current();
}

bool Engine::Exists() { return Current() != nullptr; }

// Only the name is kept, so the last call in a frame wins.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
  ProjectFiles::LoadAll();
  // Build first, so that a bad file leaves the current scene as it is.
  std::unique_ptr<Scene> next = BuildSceneFromFile(name);
  ReplaceScene(std::move(next));
}

bool Engine::ReloadNow() {
  // Cleared first, so that a Reload asked for while the new scene starts is kept for a later
  // frame.
  reloadRequested_ = false;
  // A copy, because the log line at the end needs the name after the old scene is gone.
  const std::string name = scene_->name();
  ++lastReload_.count;
  LiveReload::SetAsideAll();
  std::unique_ptr<Scene> next;
  try {
    ProjectFiles::LoadAll();
    LiveReload::LoadAgainAll();
    next = BuildSceneFromFile(name);
  } catch (const DataError& e) {
    LiveReload::RestoreAll();
    lastReload_.failed = true;
    lastReload_.error = e.what();
    Log::Error(std::string("live reload failed, the scene stays as it was: ") + e.what());
    return false;
  }
  Time::timeScale = 1;
  ReplaceScene(std::move(next));
  // Only now is nothing left that points into the old generation.
  LiveReload::ReleaseAll();
  lastReload_.failed = false;
  lastReload_.error.clear();
  Log::Info("live reload: scene '" + name + "' and its data read again");
  return true;
}

void Engine::NewEmptyScene(const std::string& name) {
  auto next = std::make_unique<Scene>(name);
  // ReplaceScene ends the build, so each scene handed to it must have one open.
  next->BeginBuild();
  ReplaceScene(std::move(next));
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
  scene_->TearDown();
  for (auto& s : systems_) s->OnSceneDestroyed(*scene_);
  // Cleared after the teardown, so delayed destroys queued by the old scene's last hooks are
  // dropped too.
  delayed_.clear();
  scene_ = std::move(next);
  for (auto& s : systems_) s->OnSceneCreated(*scene_);
  // The build ends only once scene_ points to the new scene, so code that runs here and asks for
  // the current scene gets this one.
  scene_->EndBuild(nullptr);
}

void Engine::Destroy(GameObject* object, double delay) {
  if (!object || object->removed_ || object->scene() != scene_.get()) return;
  if (delay > 0) {
    // A handle is stored instead of the pointer, since the object may be gone before the delay
    // runs out.
    delayed_.push_back({object->GetHandle(), false, Time::time() + delay});
    return;
  }
  if (object->markedForDestroy_) return;
  object->markedForDestroy_ = true;
  scene_->markedObjects_.push_back(object);
}

void Engine::Destroy(Component* component, double delay) {
  if (!component) return;
  SHEEP_CHECK(!dynamic_cast<Transform*>(component), "a Transform goes only with its object");
  GameObject* o = component->gameObject();
  if (o->removed_ || o->scene() != scene_.get()) return;
  if (delay > 0) {
    delayed_.push_back({component->GetHandle(), true, Time::time() + delay});
    return;
  }
  // The mark keeps a second Destroy in the same frame from listing the component twice.
  if (component->markedForDestroy_) return;
  component->markedForDestroy_ = true;
  scene_->markedComponents_.push_back(component);
}

void Engine::RunDelayedDestroys() {
  if (delayed_.empty()) return;
  std::vector<DelayedDestroy> due;
  auto notYet = [](const DelayedDestroy& d) { return Time::time() < d.due - Time::dueTolerance; };
  // Due entries are moved to the back in their queued order and taken out of the list before any
  // is acted on.
  auto split = std::stable_partition(delayed_.begin(), delayed_.end(), notYet);
  due.assign(split, delayed_.end());
  delayed_.erase(split, delayed_.end());
  for (const DelayedDestroy& d : due) {
    Object* o = Object::Lookup(d.target);
    // The target was already destroyed some other way.
    if (!o) continue;
    if (d.isComponent)
      Destroy(static_cast<Component*>(o));
    else
      Destroy(static_cast<GameObject*>(o));
  }
}

// Turns scaled frame time into whole fixed steps and carries the rest over. With 0.02 s steps,
// frames of 1/60 s run no step first (0.0167), then one (0.0333, leaving 0.0133), then one again
// (0.03, leaving 0.01).
void Engine::Step3Physics() {
  double scaled = Time::deltaTime_;
  fixedAccumulator_ += scaled;
  // The tolerance keeps 1/60 s frames from drifting a step late against 0.02 s steps.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime_ += Time::fixedDeltaTime;
    Time::inFixedStep_ = true;
    scene_->RunPendingStarts();
    auto& list = scene_->lists_[Scene::FixedList];
    // The size is read once, so components added by a FixedUpdate wait for the next step. Index
    // and slot copy stay good if the list grows meanwhile.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Scene::Slot s = list[i];
      if (s.component && !s.asleep && s.component->started_) s.component->FixedUpdate();
    }
    for (auto& s : systems_) s->FixedStep();
    Time::inFixedStep_ = false;
  }
  // The tolerance can let a step run slightly early and leave a tiny debt, such as -5e-10.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::Frame(double frameSeconds) {
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = frameSeconds;
  Time::unscaledTime_ += frameSeconds;
  Clock::Tick(frameSeconds);
  // Only game time is capped and scaled: with a maximum of 1/3, a 2 s frame moves the clock by 2 s
  // but deltaTime by 1/3 at most. A negative timeScale counts as 0.
  Time::deltaTime_ = std::min(frameSeconds, Time::maximumDeltaTime) * std::max(0.0, Time::timeScale);
  Time::time_ += Time::deltaTime_;

  scene_->RunPendingStarts();
  for (auto& s : systems_) s->Input();
  Step3Physics();

  // Starts components that input or the physics steps have added, so they get their Update in this
  // frame.
  scene_->RunPendingStarts();
  {
    auto& list = scene_->lists_[Scene::UpdateList];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Scene::Slot s = list[i];
      if (s.component && !s.asleep && s.component->started_) s.component->Update();
    }
  }
  routines_.Tick();
  {
    auto& list = scene_->lists_[Scene::LateList];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Scene::Slot s = list[i];
      if (s.component && !s.asleep && s.component->started_) s.component->LateUpdate();
    }
  }
  for (auto& s : systems_) s->Render();

  // Must come before DestroyMarked, as it only marks what is due.
  RunDelayedDestroys();
  scene_->DestroyMarked();
  scene_->Compact();
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied before loading, so that a LoadScene call made while the new scene starts is kept for
    // the next frame.
    name.swap(pendingScene_);
    try {
      LoadSceneNow(name);
    } catch (const DataError& e) {
      Log::Error(std::string("scene '") + name + "' cannot be loaded: " + e.what());
    }
  }
  if (reloadRequested_) ReloadNow();
  for (auto& s : systems_) s->EndFrame();
}

void Engine::RunFrames(int count, double frameSeconds) {
  for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

}  // namespace eng
