#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"

using namespace eng;

namespace {

// A monster cell's share of "MoveProbeArea": look at the event, do next to nothing.
class Cell : public Component {
 public:
  int heard = 0;
  void OnMoveProbeArea(GameEvent&) { ++heard; }
};

// One trigger of an event with ARG subscribers, each a component of its own object
// (the bus checks that every owner is still alive before it calls it).
void BM_TriggerToSubscribers(benchmark::State& state) {
  Engine engine;
  EventBus::Reset();
  EventBus::LoadDefinitions();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Cell* c = engine.scene().CreateObject("cell")->AddComponent<Cell>();
    EventBus::Subscribe("MoveProbeArea", c, &Cell::OnMoveProbeArea, 100);
  }
  auto event = EventBus::CreateEvent("MoveProbeArea");
  for (auto _ : state) {
    EventBus::Trigger(*event);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  EventBus::Reset();
}
BENCHMARK(BM_TriggerToSubscribers)->Arg(1)->Arg(100)->Arg(10000);

// What a publisher pays per event: create it, set a parameter, trigger it to one subscriber.
void BM_CreateSetTrigger(benchmark::State& state) {
  Engine engine;
  EventBus::Reset();
  EventBus::LoadDefinitions();
  Cell* c = engine.scene().CreateObject("manager")->AddComponent<Cell>();
  EventBus::Subscribe("OnDeactivateActiveOBJ", c, &Cell::OnMoveProbeArea, 100);
  for (auto _ : state) {
    auto event = EventBus::CreateEvent("OnDeactivateActiveOBJ");
    EventBus::Trigger(event->SetBool("gameItems", false));
  }
  EventBus::Reset();
}
BENCHMARK(BM_CreateSetTrigger);

}  // namespace
