/*
 * Delivers named events to their subscribers in order of priority, at once or after a delay. Add
 * and CreateEvent refuse names that the definition table lacks, while Deliver looks only at the
 * subscriber lists. The table, the lists and the id counter live in one State shared by the whole
 * process. A delayed trigger goes to DelayedEvents, whose routine waits and then calls Trigger
 * again. A live reload swaps the definitions but leaves the subscriptions in place.
 */
#include "engine/events/event_bus.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "engine/data/project_files.h"

namespace eng {

struct EventBus::State {
  struct Subscription {
    SubscriptionId id;
    int priority;
    Handle owner;  // null for a callback that belongs to no object
    MethodKey method;
    std::function<void(GameEvent&)> call;
    // The handle is looked up anew each time, so a subscription whose owner is gone counts as dead
    // even before it is removed from the list.
    bool Alive() const { return owner.IsNull() || Object::Lookup(owner); }
  };
  using List = std::vector<Subscription>;

  EventDefinitionTable definitions;
  bool definitionsLoaded = false;
  // A delivery holds its own reference to the list it walks; changes made meanwhile
  // go to a fresh copy, which is how the subscriber set stays fixed per delivery.
  std::unordered_map<std::string, std::shared_ptr<List>> lists;
  SubscriptionId nextId = 1;

  // Every edit of a list has to go through here. During a delivery the slot and the walk both hold
  // the list, so the count is at least 2 and the slot receives a copy; otherwise the list is
  // edited in place.
  static List& Mutable(std::shared_ptr<List>& list) {
    if (list.use_count() > 1) list = std::make_shared<List>(*list);
    return *list;
  }
};

namespace {

constexpr const char* kDefinitionsFile = "data/events.json";

// Owns the routines of delayed triggers. It belongs to no scene, so no find or
// dump sees it; the routines stop whenever the scene goes.
class DelayedEvents final : public EngineSystem {
 public:
  void Schedule(GameEvent event, double delay) {
    // Made at the first delayed trigger. It does nothing itself but is the owner all the routines
    // are started under, which lets one StopAllCoroutines end every pending event.
    if (!runner_) runner_ = std::make_unique<Runner>();
    Engine::Get().routines().Start(runner_.get(), "event " + event.name(), Later(std::move(event), delay));
  }
  void OnSceneDestroyed(Scene&) override {
    if (runner_) runner_->StopAllCoroutines();
  }

 private:
  class Runner final : public Component {};
  // The event is taken by value because the coroutine keeps its parameters in its own frame; a
  // reference would dangle once Schedule had returned.
  static Routine Later(GameEvent event, double delay) {
    co_await Wait(delay);
    EventBus::Trigger(event);
  }
  std::unique_ptr<Runner> runner_;
};

const bool delayedEventsRegistered [[maybe_unused]] =
    EngineSystems::Register("events", 900, [] { return std::make_unique<DelayedEvents>(); });
const bool stateRegistered [[maybe_unused]] = ProcessState::Register("event bus", [] { EventBus::Reset(); });
// A project without the file declares no events (told once, at the first use of one).
const bool fileRegistered [[maybe_unused]] = ProjectFiles::Register("event definitions", [] {
  if (!EventBus::DefinitionsLoaded() && std::filesystem::exists(AssetPath(kDefinitionsFile)))
    EventBus::LoadDefinitions(kDefinitionsFile);
}, {kDefinitionsFile});

}  // namespace

namespace {
struct DefinitionsAside {
  EventDefinitionTable definitions;
  bool loaded = false;
};
DefinitionsAside& Aside() {
  static auto* aside = new DefinitionsAside();
  return *aside;
}
}  // namespace

// The first callback moves the table and its flag aside and leaves the bus as if nothing had been
// loaded, so the next lookup reads the file again. The third puts the saved pair back, and the
// last lets it go.
const bool EventBus::reloadRegistered_ = LiveReload::RegisterCache(
    "event definitions", {[] {
                            State& s = Shared();
                            Aside() = {std::move(s.definitions), s.definitionsLoaded};
                            s.definitions = {};
                            s.definitionsLoaded = false;
                          },
                          nullptr,
                          [] {
                            State& s = Shared();
                            s.definitions = std::move(Aside().definitions);
                            s.definitionsLoaded = Aside().loaded;
                            Aside() = {};
                          },
                          [] { Aside() = {}; }});

EventBus::State& EventBus::Shared() {
  // Never destroyed: components may unsubscribe from their OnDestroy at exit.
  static State* state = new State();
  return *state;
}

void EventBus::LoadDefinitions(const std::string& path) {
  // Read in full before the state is touched, so a DataError here leaves the earlier table in
  // force.
  EventDefinitionTable table = ReadEventDefinitions(ReadDataFile(path), path);
  State& s = Shared();
  s.definitions = std::move(table);
  s.definitionsLoaded = true;
}

bool EventBus::DefinitionsLoaded() { return Shared().definitionsLoaded; }

const EventDefinition* EventBus::FindDefinition(std::string_view name) {
  State& s = Shared();
  if (!s.definitionsLoaded) {
    // Set before the attempt, so that a broken file is logged once and not read again at every
    // lookup. Until a later load, reload or Reset, every name then counts as undeclared.
    s.definitionsLoaded = true;
    try {
      LoadDefinitions();
    } catch (const DataError& e) {
      Log::Error(std::string("the event definitions cannot be loaded, so no event is declared: ") + e.what());
    }
  }
  auto it = s.definitions.find(std::string(name));
  return it == s.definitions.end() ? nullptr : &it->second;
}

SubscriptionId EventBus::Add(const std::string& name, int priority, Handle owner, const MethodKey& method,
                             std::function<void(GameEvent&)> call) {
  if (!FindDefinition(name)) {
    Log::Error("cannot subscribe to event '" + name + "': it is not declared");
    // Ids are counted from 1, so 0 can tell the caller that nothing was added.
    return 0;
  }
  State& s = Shared();
  std::shared_ptr<State::List>& slot = s.lists[name];
  if (!slot) slot = std::make_shared<State::List>();
  State::List& list = State::Mutable(slot);
  // Lower numbers are called first, and equal ones in the order they subscribed: a new 5 among 1,
  // 5, 9 goes between the old 5 and the 9.
  auto at = std::upper_bound(list.begin(), list.end(), priority,
                             [](int p, const State::Subscription& sub) { return p < sub.priority; });
  SubscriptionId id = s.nextId++;
  list.insert(at, State::Subscription{id, priority, owner, method, std::move(call)});
  return id;
}

SubscriptionId EventBus::Subscribe(const std::string& name, std::function<void(GameEvent&)> callback, int priority,
                                   const Object* owner) {
  SHEEP_CHECK(callback, "subscribe with a callback");
  return Add(name, priority, owner ? owner->GetHandle() : Handle{}, MethodKey{}, std::move(callback));
}

bool EventBus::Unsubscribe(const std::string& name, SubscriptionId id) { return Remove(name, {}, {}, id); }

bool EventBus::Remove(const std::string& name, Handle owner, const MethodKey& method, SubscriptionId id) {
  State& s = Shared();
  // The list is looked up before the definition, which matters only for choosing the message when
  // there is no list.
  auto it = s.lists.find(name);
  // A name subscribed to while it was declared is released even when a new table (a live
  // reload) no longer declares it: its subscribers are going, nothing is wrong with them.
  if (it == s.lists.end()) {
    if (!FindDefinition(name))
      Log::Error("cannot unsubscribe from event '" + name + "': it is not declared");
    else
      Log::Warning("cannot unsubscribe from event '" + name + "': nothing has subscribed to it");
    return false;
  }
  const State::List& list = *it->second;
  // A nonzero id decides alone; otherwise owner and method together are the key. Only the first
  // match is removed, so a method subscribed twice needs two calls.
  auto match = std::find_if(list.begin(), list.end(), [&](const State::Subscription& sub) {
    return id != 0 ? sub.id == id : sub.owner == owner && sub.method == method;
  });
  if (match == list.end()) return false;
  // Kept as a position because Mutable may swap in a copy, where an iterator into the old list
  // would be of no use. The copy has the same order, so the position still names the same entry.
  auto index = match - list.begin();
  State::List& changed = State::Mutable(it->second);
  changed.erase(changed.begin() + index);
  return true;
}

std::optional<GameEvent> EventBus::CreateEvent(std::string_view name) {
  const EventDefinition* definition = FindDefinition(name);
  if (!definition) {
    Log::Error("cannot create event '" + std::string(name) + "': it is not declared");
    return std::nullopt;
  }
  return GameEvent(*definition);
}

void EventBus::Trigger(GameEvent& event, double delaySeconds) {
  // Written as a negation so that a NaN delay, like zero or a negative one, delivers at once.
  if (!(delaySeconds > 0)) {
    Deliver(event);
    return;
  }
  DelayedEvents* delayed = Engine::Exists() ? Engine::Get().GetSystem<DelayedEvents>() : nullptr;
  if (!delayed) {
    Log::Error("event '" + event.name() + "' cannot be delivered later: no engine is running");
    return;
  }
  // Schedule takes a copy, so what subscribers change later does not reach the caller's event. In
  // an immediate delivery they work on the caller's own.
  delayed->Schedule(event, delaySeconds);
}

void EventBus::Deliver(GameEvent& event) {
  State& s = Shared();
  auto it = s.lists.find(event.name());
  if (it == s.lists.end()) {
    Log::Warning("event '" + event.name() + "' has no subscribers");
    return;
  }
  // Holding the list makes any edit during the walk go to a copy. A subscriber that an earlier one
  // removes is therefore still called this time, provided its owner is alive.
  std::shared_ptr<const State::List> snapshot = it->second;
  bool sawGone = false;
  for (const State::Subscription& sub : *snapshot) {
    // Tested right before each call, since an earlier subscriber may have destroyed this one's
    // owner.
    if (!sub.Alive()) {
      sawGone = true;
      continue;
    }
    // An exception ends the walk but not the method, so dead entries met before it are still
    // purged below.
    try {
      sub.call(event);
    } catch (const std::exception& e) {
      Log::Error("event '" + event.name() + "': a subscriber threw an exception (" + e.what() +
                 "); the remaining subscribers are not called");
      break;
    } catch (...) {
      Log::Error("event '" + event.name() +
                 "': a subscriber threw an unknown exception; the remaining subscribers are not called");
      break;
    }
  }
  if (!sawGone) return;
  // Let go of the snapshot first, so that the purge need not copy the list.
  snapshot.reset();
  // Callbacks may have changed the table: look the list up again.
  auto again = s.lists.find(event.name());
  if (again == s.lists.end()) return;
  // An outer delivery of the same event may still be walking this list; the purge then works on a
  // copy and leaves that walk undisturbed.
  State::List& list = State::Mutable(again->second);
  std::erase_if(list, [](const State::Subscription& sub) { return !sub.Alive(); });
}

int EventBus::SubscriberCount(std::string_view name) {
  State& s = Shared();
  auto it = s.lists.find(std::string(name));
  if (it == s.lists.end()) return 0;
  const State::List& list = *it->second;
  // Dead entries stay in the list until a delivery meets them, so the list's size could be too
  // high.
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const State::Subscription& sub) { return sub.Alive(); }));
}

// nextId is left to run on, so an id handed out before the reset does not match a subscription
// made after it. The definitions are read again at the next lookup.
void EventBus::Reset() {
  State& s = Shared();
  s.lists.clear();
  s.definitions.clear();
  s.definitionsLoaded = false;
}

}  // namespace eng
