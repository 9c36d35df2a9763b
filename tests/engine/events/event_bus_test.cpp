/*
 * Checks how the event bus delivers, using the small event table and the Listener component from
 * the shared fixture. Listeners append their labels to one journal, so a single comparison shows
 * who was called and in what order. The tests cover matching on unsubscribe, priority order,
 * changes made during a delivery, exceptions, nested triggers and the lifetime of subscribers. A
 * second group triggers events with a delay and steps frames to see when, and whether, they
 * arrive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "event_bus_fixture.h"

using namespace eng;

namespace {

using Strings = std::vector<std::string>;

class EventBusDelivery : public EventBusTest {
 protected:
  // Makes a listener on an object of its own and subscribes it; the label serves as both the
  // object's name and the journal entry. The journal pointer is set before anything can fire,
  // since Heard dereferences it unchecked.
  Listener* Add(const std::string& label, const std::string& event = "MoveProbeArea",
                int priority = EventBus::kDefaultPriority) {
    Listener* l = scene().CreateObject(label)->AddComponent<Listener>();
    l->journal = &journal;
    l->label = label;
    EXPECT_TRUE(EventBus::Subscribe(event, l, &Listener::Heard, priority));
    return l;
  }
  Strings journal;
};

TEST_F(EventBusDelivery, WarnsOnlyForANameNothingEverSubscribedTo) {
  Fire("MoveProbeArea");
  EXPECT_EQ(log.Count(LogLevel::Warning, "event 'MoveProbeArea' has no subscribers"), 1);
  // Shows that the warning was the one line written about an event.
  EXPECT_EQ(BusLines(), 1);

  Listener* cell = Add("cell");
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, Strings{"cell"});

  log.Clear();
  EXPECT_TRUE(EventBus::Unsubscribe("MoveProbeArea", cell, &Listener::Heard));
  // The subscriber list is empty again, but the name has had a subscriber, so this trigger is
  // silent, unlike the first.
  Fire("MoveProbeArea");
  EXPECT_EQ(BusLines(), 0);
  EXPECT_EQ(journal, Strings{"cell"});
}

TEST_F(EventBusDelivery, UnsubscribingFromANameNothingSubscribedToWarns) {
  Listener* l = scene().CreateObject("l")->AddComponent<Listener>();
  // No one has subscribed to this name yet, so a warning comes with the false result.
  EXPECT_FALSE(EventBus::Unsubscribe("MoveProbeArea", l, &Listener::Heard));
  EXPECT_EQ(log.Count(LogLevel::Warning, "'MoveProbeArea'"), 1);
  // Unsubscribing what is not there from a list that exists is quiet.
  Add("other");
  log.Clear();
  EXPECT_FALSE(EventBus::Unsubscribe("MoveProbeArea", l, &Listener::Heard));
  EXPECT_EQ(BusLines(), 0);
}

TEST_F(EventBusDelivery, AChangedParameterIsSeenByLaterSubscribers) {
  // Both dive set-ups hear "OnGameStart"; only the first one loads the inventory.
  struct DiveSetUp : Component {
    int loads = 0;
    void OnGameStart(GameEvent& e) {
      // The event itself carries the guard: the first handler finds 0, loads and writes 1, and the
      // second finds 1 and returns.
      if (e.GetInt("CountCalls") > 0) return;
      ++loads;
      e.SetInt("CountCalls", 1);
    }
  };
  DiveSetUp* first = scene().CreateObject("first")->AddComponent<DiveSetUp>();
  DiveSetUp* second = scene().CreateObject("second")->AddComponent<DiveSetUp>();
  // Equal priorities, so the order of subscription decides which one loads.
  EventBus::Subscribe("OnGameStart", first, &DiveSetUp::OnGameStart, 100);
  EventBus::Subscribe("OnGameStart", second, &DiveSetUp::OnGameStart, 100);

  auto e = EventBus::CreateEvent("OnGameStart");
  ASSERT_TRUE(e);
  // SetInt hands back the event it changed, so the call can be chained and Trigger still receives
  // e itself.
  EventBus::Trigger(e->SetInt("SourceLoadInventory", 1));
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(second->loads, 0);
  EXPECT_EQ(e->GetInt("CountCalls"), 1);  // the publisher's own object was handed round
}

TEST_F(EventBusDelivery, CallsByAscendingPriorityThenSubscriptionOrder) {
  struct Case {
    std::vector<std::pair<std::string, int>> subscriptions;  // in the order made
    Strings expected;
  };
  // Lower numbers go first, negative ones included, and equal numbers keep the order in which they
  // were added. In the last case -3 leads, the two sevens follow as subscribed, and x, y, z stay
  // in order although others were added between them.
  const Case cases[] = {
      {{{"5", 5}, {"A", 100}, {"B", 100}}, {"5", "A", "B"}},
      {{{"A", 100}, {"B", 100}, {"5", 5}}, {"5", "A", "B"}},
      {{{"A", 100}, {"5", 5}, {"B", 100}}, {"5", "A", "B"}},
      {{{"x", 100}, {"neg", -3}, {"y", 100}, {"seven", 7}, {"z", 100}, {"seven2", 7}},
       {"neg", "seven", "seven2", "x", "y", "z"}},
  };
  for (const Case& c : cases) {
    // Drops the previous case's subscriptions, whose listeners are still in the scene. The table
    // is then loaded again, because subscribing needs declared names.
    EventBus::Reset();
    EventBus::LoadDefinitions();
    journal.clear();
    for (const auto& [label, priority] : c.subscriptions) Add(label, "MoveProbeArea", priority);
    Fire("MoveProbeArea");
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(EventBusDelivery, TheSubscriberSetIsFixedWhenDeliveryStarts) {
  Listener* victim = nullptr;
  Listener* late = scene().CreateObject("late")->AddComponent<Listener>();
  late->journal = &journal;
  late->label = "late";
  struct Meddler : Component {
    // Points at the test's variable, not at a listener, because the victim is created after the
    // Meddler. That order is needed: the Meddler must be called first to remove a subscriber whose
    // turn is still to come.
    Listener** victim;
    Listener* late;
    Strings* journal;
    void Heard(GameEvent&) {
      journal->push_back("meddler");
      // Happens in the first delivery alone, as the variable is cleared right after.
      if (*victim) EventBus::Unsubscribe("MoveProbeArea", *victim, &Listener::Heard);
      *victim = nullptr;
      EventBus::Subscribe("MoveProbeArea", late, &Listener::Heard);
    }
  };
  Meddler* m = scene().CreateObject("m")->AddComponent<Meddler>();
  m->victim = &victim;
  m->late = late;
  m->journal = &journal;
  EventBus::Subscribe("MoveProbeArea", m, &Meddler::Heard);
  victim = Add("victim");

  Fire("MoveProbeArea");
  // The victim is still called although it was removed before its turn, and "late" has to wait.
  EXPECT_EQ(journal, (Strings{"meddler", "victim"}));
  journal.clear();
  Fire("MoveProbeArea");
  // "late" appears once: the second subscription, made during this delivery, again comes too late
  // for it.
  EXPECT_EQ(journal, (Strings{"meddler", "late"}));
}

TEST_F(EventBusDelivery, UnsubscribeMatchesTheSameMethodOfTheSameObject) {
  Listener* a = Add("a");
  Listener* b = Add("b");
  EventBus::Subscribe("MoveProbeArea", a, &Listener::Heard);  // twice: called twice
  EventBus::Subscribe("MoveProbeArea", a, &Listener::HeardToo);
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, (Strings{"a", "b", "a", "a'"}));

  // Another object's method, or another method of the object, is not the one.
  Listener* stranger = scene().CreateObject("stranger")->AddComponent<Listener>();
  // Each false result below differs from a real subscription in one part: first the object, then
  // the method.
  EXPECT_FALSE(EventBus::Unsubscribe("MoveProbeArea", stranger, &Listener::Heard));
  EXPECT_FALSE(EventBus::Unsubscribe("MoveProbeArea", b, &Listener::HeardToo));
  // The first of the two equal subscriptions goes.
  EXPECT_TRUE(EventBus::Unsubscribe("MoveProbeArea", a, &Listener::Heard));
  journal.clear();
  Fire("MoveProbeArea");
  // The order tells which one went: removing the later subscription would have left a, b, a'.
  EXPECT_EQ(journal, (Strings{"b", "a", "a'"}));
  EXPECT_EQ(EventBus::SubscriberCount("MoveProbeArea"), 3);
}

TEST_F(EventBusDelivery, MethodsOfABaseClassMatchThroughADerivedOwner) {
  struct Cell : Listener {};
  Cell* c = scene().CreateObject("cell")->AddComponent<Cell>();
  c->journal = &journal;
  c->label = "cell";
  EXPECT_TRUE(EventBus::Subscribe("MoveProbeArea", c, &Listener::Heard));
  Fire("MoveProbeArea");
  // Subscribed through a Cell pointer and removed through a Listener pointer. Both mean the same
  // object and method, so they must match, and the journal keeps a single entry.
  EXPECT_TRUE(EventBus::Unsubscribe("MoveProbeArea", static_cast<Listener*>(c), &Listener::Heard));
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, Strings{"cell"});
}

TEST_F(EventBusDelivery, UndeclaredNamesAreRefusedAndLogged) {
  Listener* l = scene().CreateObject("l")->AddComponent<Listener>();
  l->journal = &journal;
  EXPECT_FALSE(EventBus::Subscribe("OnNothing", l, &Listener::Heard));
  // For a free callback the result is an id, and 0 means that it was refused.
  EXPECT_EQ(EventBus::Subscribe("OnNothing", [](GameEvent&) {}), 0u);
  EXPECT_FALSE(EventBus::Unsubscribe("OnNothing", l, &Listener::Heard));
  EXPECT_FALSE(EventBus::CreateEvent("OnNothing").has_value());
  EXPECT_FALSE(EventBus::CreateEvent("moveprobearea").has_value());  // names are exact
  // One error for each call above: two Subscribes, one Unsubscribe and one CreateEvent.
  EXPECT_EQ(log.Count(LogLevel::Error, "'OnNothing'"), 4);
  EXPECT_EQ(log.Count(LogLevel::Error, "'moveprobearea'"), 1);
  EXPECT_EQ(EventBus::SubscriberCount("OnNothing"), 0);
}

TEST_F(EventBusDelivery, AThrowingCallbackEndsThatDeliveryOnly) {
  Add("before");
  struct Thrower : Component {
    void Heard(GameEvent&) { throw std::runtime_error("sonar failure"); }
  };
  Thrower* t = scene().CreateObject("t")->AddComponent<Thrower>();
  EventBus::Subscribe("MoveProbeArea", t, &Thrower::Heard);
  // Subscribed after the thrower, so the exception ends the delivery before its turn comes and
  // "after" stays out of the journal.
  Add("after");

  Fire("MoveProbeArea");
  EXPECT_EQ(journal, Strings{"before"});
  // The failure is logged once, with the event's name and the exception's text, and does not reach
  // the code that fired the event.
  ASSERT_EQ(log.Count(LogLevel::Error, "event"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "'MoveProbeArea'"), 1);
  EXPECT_TRUE(log.Contains("sonar failure"));

  // The subscriptions stay: the next trigger runs up to the thrower again.
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, (Strings{"before", "before"}));
}

TEST_F(EventBusDelivery, ANestedTriggerRunsInsideTheCallbackAndItsFailureStaysThere) {
  struct Relay : Component {
    Strings* journal;
    // The two entries bracket the inner trigger, so whatever lands between them ran before Trigger
    // returned.
    void Heard(GameEvent&) {
      journal->push_back("relay in");
      auto inner = EventBus::CreateEvent("Nested");
      EventBus::Trigger(*inner);
      journal->push_back("relay out");
    }
  };
  Relay* r = scene().CreateObject("relay")->AddComponent<Relay>();
  r->journal = &journal;
  EventBus::Subscribe("MoveProbeArea", r, &Relay::Heard);
  Add("after relay");
  Add("nested", "Nested");
  // Throws an int, not a std::exception, so the bus has to catch more than the standard types.
  EventBus::Subscribe("Nested", [](GameEvent&) { throw 42; });
  Add("nested, skipped", "Nested");

  Fire("MoveProbeArea");
  // The inner delivery stops at its thrower, which keeps "nested, skipped" out, yet Relay carries
  // on and the outer delivery reaches the next subscriber.
  EXPECT_EQ(journal, (Strings{"relay in", "nested", "relay out", "after relay"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "'Nested'"), 1);
}

TEST_F(EventBusDelivery, ADestroyedSubscriberIsNeverCalledAgain) {
  Listener* gone = Add("gone");
  Add("stays");
  Destroy(gone->gameObject());
  // Gives the destruction a frame to be carried out.
  Frames(1);
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, Strings{"stays"});
  // The subscription is removed along with the object, not just passed over at delivery.
  EXPECT_EQ(EventBus::SubscriberCount("MoveProbeArea"), 1);
  EXPECT_EQ(BusLines(), 0);

  // A free callback tied to an owner goes with it too.
  GameObject* owner = scene().CreateObject("owner");
  int calls = 0;
  // The last argument ties the lambda to an object. Without it a free callback has no owner whose
  // end would remove it.
  EventBus::Subscribe("MoveProbeArea", [&calls](GameEvent&) { ++calls; }, 100, owner);
  Fire("MoveProbeArea");
  Destroy(owner);
  Frames(1);
  Fire("MoveProbeArea");
  // The one call came before the owner was destroyed.
  EXPECT_EQ(calls, 1);
}

TEST_F(EventBusDelivery, AnInactiveOrDisabledSubscriberIsStillCalled) {
  Listener* inactive = Add("inactive");
  Listener* disabled = Add("disabled");
  // Delivery looks at neither the active nor the enabled state, so a component that should stay
  // quiet while switched off has to check that itself or unsubscribe.
  inactive->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  Fire("MoveProbeArea");
  EXPECT_EQ(journal, (Strings{"inactive", "disabled"}));
}

TEST_F(EventBusDelivery, FreeCallbacksUnsubscribeByTheirId) {
  Strings calls;
  SubscriptionId first = EventBus::Subscribe("MoveProbeArea", [&](GameEvent&) { calls.push_back("first"); });
  SubscriptionId second = EventBus::Subscribe("MoveProbeArea", [&](GameEvent&) { calls.push_back("second"); });
  EXPECT_NE(first, second);
  EXPECT_TRUE(EventBus::Unsubscribe("MoveProbeArea", first));
  // An id works once; using it again finds nothing and returns false.
  EXPECT_FALSE(EventBus::Unsubscribe("MoveProbeArea", first));
  Fire("MoveProbeArea");
  EXPECT_EQ(calls, Strings{"second"});
}

TEST_F(EventBusDelivery, SubscriptionsOutliveTheScene) {
  int calls = 0;
  EventBus::Subscribe("MoveProbeArea", [&calls](GameEvent&) { ++calls; });
  Add("old scene");
  // The lambda has no owner and stays subscribed, while the listener goes with its object.
  engine().NewEmptyScene("Next");
  Fire("MoveProbeArea");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(journal.empty());  // its object went with the old scene
}

// Adds nothing to the fixture; it gives the delayed tests a group name of their own.
class DelayedTrigger : public EventBusDelivery {};

TEST_F(DelayedTrigger, DeliversACopyAfterTheScaledDelay) {
  Strings seen;
  EventBus::Subscribe("Probe", [&](GameEvent& e) { seen.push_back(e.GetString("text")); });
  auto e = EventBus::CreateEvent("Probe");
  EventBus::Trigger(e->SetString("text", "ping"), 0.5);
  // Must not reach the subscriber: the event was copied when it was triggered.
  e->SetString("text", "changed after the trigger");
  EXPECT_TRUE(seen.empty());
  Frames(25);  // 0.42 s
  EXPECT_TRUE(seen.empty());
  // With the scale at 0 the wait stands still, so even 120 frames bring the event no closer.
  Time::timeScale = 0;
  Frames(120);
  EXPECT_TRUE(seen.empty());
  Time::timeScale = 1;
  // 25 + 10 frames at 60 a second make about 0.58 s of scaled time, past the 0.5 s delay.
  Frames(10);
  EXPECT_EQ(seen, Strings{"ping"});
  // Another second shows that the event is delivered once and not repeated.
  Frames(60);
  EXPECT_EQ(seen.size(), 1u);

  // Still waiting when the engine goes: it must be freed with it, not run.
  EventBus::Trigger(*e, 5);
}

TEST_F(DelayedTrigger, ASceneChangeAbandonsIt) {
  int calls = 0;
  EventBus::Subscribe("MoveProbeArea", [&calls](GameEvent&) { ++calls; });
  auto e = EventBus::CreateEvent("MoveProbeArea");
  EventBus::Trigger(*e, 0.1);
  // The subscription has no owner and survives the change, so the missing call is due to the
  // waiting event being dropped.
  engine().NewEmptyScene("Next");
  // 30 frames are half a second, well past the 0.1 s delay.
  Frames(30);
  EXPECT_EQ(calls, 0);

  // The bus keeps working in the new scene, and nothing of it shows among the objects.
  EventBus::Trigger(*e, 0.1);
  Frames(30);
  EXPECT_EQ(calls, 1);
  // Whatever does the waiting must not be counted as an object of the scene.
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(DelayedTrigger, AZeroOrNegativeDelayDeliversAtOnce) {
  int calls = 0;
  EventBus::Subscribe("MoveProbeArea", [&calls](GameEvent&) { ++calls; });
  auto e = EventBus::CreateEvent("MoveProbeArea");
  EventBus::Trigger(*e, 0);
  // No frame runs in this test, so both calls must have been made inside Trigger itself.
  EventBus::Trigger(*e, -1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
