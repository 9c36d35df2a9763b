#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "support/engine_fixture.h"

// A fresh engine and a bus that knows only this private table: two events named
// after the game's, one without subscribers in any test, and one of every type.
class EventBusTest : public EngineTest {
 protected:
  static constexpr const char* kTable = R"({
    "events": [
      {"name": "MoveProbeArea"},
      {"name": "OnGameStart", "parameters": [
        {"name": "SourceLoadInventory", "type": "int", "default": 0},
        {"name": "CountCalls", "type": "int", "default": 0}]},
      {"name": "Nested"},
      {"name": "Probe", "parameters": [
        {"name": "flag", "type": "bool", "default": true},
        {"name": "count", "type": "int", "default": 7},
        {"name": "speed", "type": "float", "default": 2.5},
        {"name": "text", "type": "string", "default": "deep"},
        {"name": "who", "type": "gameObject", "default": null},
        {"name": "what", "type": "object"},
        {"name": "at", "type": "vector2", "default": [1, -2]},
        {"name": "where", "type": "vector3", "default": [1, 2, 3]}]}
    ]})";

  void SetUp() override {
    EngineTest::SetUp();
    WriteAsset("data/events.json", kTable);
    eng::EventBus::LoadDefinitions();
  }

  // Triggers a fresh event NAME at once.
  static void Fire(const std::string& name) {
    auto e = eng::EventBus::CreateEvent(name);
    ASSERT_TRUE(e.has_value());
    eng::EventBus::Trigger(*e);
  }

  // Lines the bus wrote: every one of them names an event. Other systems' lines
  // (a missing settings file in the private assets folder) are not counted.
  int BusLines() const {
    int n = 0;
    for (const eng::LogLine& line : log.Lines()) n += line.text.find("event") != std::string::npos;
    return n;
  }

  eng::LogCapture log;
};

// A component that writes its label into a shared journal when its event arrives.
class Listener : public eng::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  void Heard(eng::GameEvent&) { journal->push_back(label); }
  void HeardToo(eng::GameEvent&) { journal->push_back(label + "'"); }
};
