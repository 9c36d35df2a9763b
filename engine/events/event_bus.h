#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/events/event_definition.h"
#include "engine/events/game_event.h"

namespace eng {

using SubscriptionId = uint64_t;

// The process-wide bus of named game events. Only names declared in the definitions
// table may be subscribed to or created. Subscriptions are global and survive scene
// loads until they are removed; everything runs on the main thread.
//
// Delivery of a triggered event, inside the Trigger call:
// - an event that nothing has ever subscribed to logs a warning; one whose
//   subscribers have all gone calls nothing and logs nothing;
// - subscribers run by ascending priority, equal priorities in subscription order,
//   each with the same event object;
// - the subscriber set is fixed when delivery starts: subscribing or unsubscribing
//   inside a callback takes effect from the next trigger on;
// - a callback may trigger events; their delivery runs inside it;
// - a callback that throws ends the delivery (logged): later subscribers are skipped;
// - a subscriber whose owner object has been destroyed is never called again and
//   its subscription is dropped. An owner that is merely inactive or disabled is
//   still called: components unsubscribe in OnDisable or OnDestroy when they mean to.
//
//   void Awake() override { eng::EventBus::Subscribe("DoorOpened", this, &Lamp::OnDoor, 100); }
//   void OnDestroy() override { eng::EventBus::Unsubscribe("DoorOpened", this, &Lamp::OnDoor); }
//
//   if (auto e = eng::EventBus::CreateEvent("DoorOpened"))
//     eng::EventBus::Trigger(e->SetString("DoorName", doorName));
class EventBus {
 public:
  static constexpr int kDefaultPriority = 100;

  // Replaces the definitions table with the file at PATH under assets/. Throws
  // DataError for a missing or malformed file and leaves the old table in place.
  // Without a call, every scene load reads "data/events.json" first when it has
  // not been read (a bad file stops the load, see ProjectFiles); a missing file is
  // logged once at the first use of the bus and every name stays undeclared.
  static void LoadDefinitions(const std::string& path = "data/events.json");
  // Whether a table is in place (loaded, or its absence already told).
  static bool DefinitionsLoaded();
  // The declaration of NAME, or null.
  static const EventDefinition* FindDefinition(std::string_view name);

  // Calls (OWNER->*METHOD)(event) for every trigger of NAME while OWNER lives.
  // An undeclared name is refused with a logged error (returns false). The same
  // method of the same object subscribed twice is called twice.
  template <class C, class M>
  static bool Subscribe(const std::string& name, C* owner, void (M::*method)(GameEvent&),
                        int priority = kDefaultPriority) {
    static_assert(std::is_base_of_v<Object, C> && std::is_base_of_v<M, C>,
                  "the owner is an engine object that has the method");
    SHEEP_CHECK(owner && method, "subscribe with an owner and a method");
    auto call = [owner, method](GameEvent& e) { (owner->*method)(e); };
    return Add(name, priority, owner->GetHandle(), KeyOf(method), std::move(call)) != 0;
  }
  // Removes the first subscription of NAME that calls METHOD of OWNER. Logs a warning
  // when nothing has ever subscribed to NAME, an error when it was never declared; a
  // name that a newer table no longer declares still gives up its subscriptions
  // quietly. Returns whether one was removed.
  template <class C, class M>
  static bool Unsubscribe(const std::string& name, C* owner, void (M::*method)(GameEvent&)) {
    static_assert(std::is_base_of_v<Object, C> && std::is_base_of_v<M, C>);
    return Remove(name, owner->GetHandle(), KeyOf(method), 0);
  }

  // A free callback; with an OWNER it is dropped once the owner is destroyed.
  // Returns the id to unsubscribe it with, or 0 when NAME is undeclared (logged).
  static SubscriptionId Subscribe(const std::string& name, std::function<void(GameEvent&)> callback,
                                  int priority = kDefaultPriority, const Object* owner = nullptr);
  static bool Unsubscribe(const std::string& name, SubscriptionId id);

  // A new event with every declared default, or nothing (an error is logged) for an
  // undeclared name.
  static std::optional<GameEvent> CreateEvent(std::string_view name);

  // Delivers EVENT now when DELAYSECONDS <= 0. A positive delay delivers a copy after
  // that many seconds of scaled time, from the engine's routine step; a scene change
  // before then abandons it.
  static void Trigger(GameEvent& event, double delaySeconds = 0);

  // Subscriptions of NAME whose owner is alive (diagnostics and tests).
  static int SubscriberCount(std::string_view name);
  // Forgets every subscription and the definitions table (a new launch, in tests).
  static void Reset();

 private:
  // Which member function a subscription calls, comparable across subscriptions.
  struct MethodKey {
    const std::type_info* type = nullptr;  // of the member pointer; null for free callbacks
    alignas(std::max_align_t) unsigned char bytes[32] = {};
    bool (*equal)(const unsigned char*, const unsigned char*) = nullptr;
    bool operator==(const MethodKey& o) const { return type && o.type && *type == *o.type && equal(bytes, o.bytes); }
  };
  template <class P>
  static MethodKey KeyOf(P method) {
    static_assert(sizeof(P) <= sizeof(MethodKey::bytes) && std::is_trivially_copyable_v<P>);
    MethodKey k;
    k.type = &typeid(P);
    std::memcpy(k.bytes, &method, sizeof(P));
    k.equal = [](const unsigned char* a, const unsigned char* b) {
      P x, y;
      std::memcpy(&x, a, sizeof(P));
      std::memcpy(&y, b, sizeof(P));
      return x == y;
    };
    return k;
  }

  struct State;
  static State& Shared();
  // Its turn in a live reload (engine/data/live_reload.h): the definitions table.
  static const bool reloadRegistered_;
  static SubscriptionId Add(const std::string& name, int priority, Handle owner, const MethodKey& method,
                            std::function<void(GameEvent&)> call);
  static bool Remove(const std::string& name, Handle owner, const MethodKey& method, SubscriptionId id);
  static void Deliver(GameEvent& event);
};

}  // namespace eng
