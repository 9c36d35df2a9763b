/*
 * Checks how the event bus reads its event table from JSON. The tests write small tables into the
 * fixture's assets, load them with LoadDefinitions and inspect the result through FindDefinition
 * or CreateEvent. The table belongs to EventBus as a whole, so a test that needs an unloaded bus
 * calls Reset first, and the next CreateEvent then loads the default table. A load either replaces
 * the whole table or throws DataError and leaves the previous one in force. The last test compares
 * the game's shipped table with a written list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/data_error.h"
#include "event_bus_fixture.h"

using namespace eng;

namespace {

using EventDefinitions = EventBusTest;

// Each text is a table with one mistake. After each failed load the fixture's own table must still
// answer, so the cases can run one after another without a reset.
TEST_F(EventDefinitions, AMalformedTableNamesThePlaceAndKeepsTheOldOne) {
  struct Case {
    const char* text;
    // Slash-separated path to the offending value, with array elements by index. A missing field
    // is reported at the object that lacks it, an unknown or wrong field at the field itself: a
    // missing "type" gives "/events/0/parameters/0", a bad one "/events/0/parameters/0/type".
    const char* place;
    // Only a fragment of the message, matched by search below, so the rest of the wording can
    // change without touching the table.
    const char* expected;
  };
  const Case cases[] = {
      {R"([])", "/", "\"events\""},
      {R"({})", "/", "\"events\""},
      {R"({"events": {}})", "/events", "an array"},
      {R"({"events": [], "extra": 1})", "/extra", "'extra' is not one"},
      {R"({"events": [7]})", "/events/0", "the fields of event definition"},
      {R"({"events": [{"parameters": []}]})", "/events/0", "\"name\""},
      {R"({"events": [{"name": ""}]})", "/events/0/name", "non-empty string"},
      {R"({"events": [{"name": "A"}, {"name": "A"}]})", "/events/1/name", "'A' is"},
      {R"({"events": [{"name": "A", "params": []}]})", "/events/0/params", "'params' is not one"},
      {R"({"events": [{"name": "A", "parameters": {}}]})", "/events/0/parameters", "an array"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p"}]}]})", "/events/0/parameters/0", "\"type\""},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "double"}]}]})",
       "/events/0/parameters/0/type", "one of bool, int, float, string, gameObject, object, vector2, vector3"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "int", "default": "0"}]}]})",
       "/events/0/parameters/0/default", "an integer"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "bool", "default": 1}]}]})",
       "/events/0/parameters/0/default", "a bool"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "vector3", "default": [1]}]}]})",
       "/events/0/parameters/0/default", ""},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "gameObject", "default": "sub"}]}]})",
       "/events/0/parameters/0/default", "null"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "int"}, {"name": "p", "type": "bool"}]}]})",
       "/events/0/parameters/1/name", "'p' is"},
      {R"({"events": [{"name": "A", "parameters": [{"name": "p", "type": "int", "value": 1}]}]})",
       "/events/0/parameters/0/value", "'value' is not one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteAsset("data/bad_events.json", c.text);
    try {
      EventBus::LoadDefinitions("data/bad_events.json");
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "data/bad_events.json");
      EXPECT_EQ(e.place(), c.place);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
    // "Probe" comes from the table that was in force before the bad load.
    EXPECT_TRUE(EventBus::FindDefinition("Probe"));
    // Several texts declare a valid "A" before the mistake, such as the one with two events named
    // "A". Finding it here would mean that part of a rejected table had been taken over.
    EXPECT_FALSE(EventBus::FindDefinition("A"));
  }
}

// A file that is absent and one that is not valid JSON (the array is never closed) must surface as
// the same exception type as a table of the wrong shape, so callers need one catch.
TEST_F(EventDefinitions, MissingOrBrokenFilesAreDataErrors) {
  EXPECT_THROW(EventBus::LoadDefinitions("data/none.json"), DataError);
  WriteAsset("data/broken.json", R"({"events": [)");
  EXPECT_THROW(EventBus::LoadDefinitions("data/broken.json"), DataError);
}

// "_comment" is accepted at the top level and inside an event, although other unknown fields such
// as "extra" are refused. A parameter without "default" starts at the zero value of its type.
TEST_F(EventDefinitions, CommentsAndLeftOutDefaultsAreAllowed) {
  WriteAsset("data/other.json", R"({"_comment": "two events", "events": [
    {"name": "Quiet", "_comment": "no parameters"},
    {"name": "Zeros", "parameters": [
      {"name": "b", "type": "bool"}, {"name": "i", "type": "int"}, {"name": "s", "type": "string"},
      {"name": "v", "type": "vector2"}, {"name": "o", "type": "gameObject", "default": null}]}]})");
  EventBus::LoadDefinitions("data/other.json");
  EXPECT_FALSE(EventBus::FindDefinition("Probe"));  // replaced, not merged
  EXPECT_TRUE(EventBus::FindDefinition("Quiet")->parameters.empty());
  auto e = EventBus::CreateEvent("Zeros");
  // Stops the test if the event could not be created, since the lines below dereference it.
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->GetBool("b"));
  EXPECT_EQ(e->GetInt("i"), 0);
  EXPECT_EQ(e->GetString("s"), "");
  EXPECT_EQ(e->GetVector2("v"), Vec2());
  // Null is the one default written out for a gameObject here; the malformed cases above show a
  // string being refused for that type.
  EXPECT_EQ(e->GetGameObject("o"), nullptr);
  EXPECT_EQ(BusLines(), 0);
}

TEST_F(EventDefinitions, TheDefaultTableLoadsOnFirstUse) {
  // Forgets the loaded definitions, so the next CreateEvent has to fetch the default table by
  // itself.
  EventBus::Reset();
  EXPECT_TRUE(EventBus::CreateEvent("OnGameStart"));
  EXPECT_EQ(BusLines(), 0);

  // Without a readable table every name is undeclared, and the failure is told once.
  EventBus::Reset();
  // Deleting the file after the Reset matters: with the definitions still in memory the bus would
  // not need to read it again.
  std::filesystem::remove(dir_.path() / "data/events.json");
  EXPECT_FALSE(EventBus::CreateEvent("OnGameStart"));
  // A second request with a different name shows that the failed load is not reported again: two
  // calls give one load error but two "is not declared" errors.
  EXPECT_FALSE(EventBus::CreateEvent("MoveProbeArea"));
  EXPECT_EQ(log.Count(LogLevel::Error, "event definitions cannot be loaded"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "is not declared"), 2);
}

// The game's own table, as shipped under assets/.
TEST_F(EventDefinitions, TheGameDeclaresItsTwelveEvents) {
  // Built from SHEEP_ASSETS_DIR so that the shipped table is read and not the fixture's file of
  // the same relative name.
  EventBus::LoadDefinitions((std::filesystem::path(SHEEP_ASSETS_DIR) / "data/events.json").string());
  // Turns a default into text that carries both its type and its value, for instance "int 0" or
  // "bool true", so one string comparison checks both. Types outside the three handled here become
  // "unexpected ..." and fail the comparison with a readable message.
  auto shown = [](const EventValue& v) -> std::string {
    switch (TypeOf(v)) {
      case EventParamType::Bool: return std::get<bool>(v) ? "bool true" : "bool false";
      case EventParamType::Int: return "int " + std::to_string(std::get<int>(v));
      case EventParamType::String: return "string \"" + std::get<std::string>(v) + "\"";
      default: return std::string("unexpected ") + ToString(TypeOf(v));
    }
  };
  struct Case {
    std::string event;
    std::vector<std::pair<std::string, std::string>> params;  // name, type and default
  };
  const std::vector<Case> cases = {
      {"OnGameStart", {{"SourceLoadInventory", "int 0"}, {"CountCalls", "int 0"}}},
      {"OnMission_1", {{"target", "string \"MissionTerritory1\""}}},
      {"OnMissionStart", {}},
      {"OnMissionComplete", {}},
      {"OnMissionFailed", {{"MissionName", "string \"\""}, {"Reason", "string \"\""}}},
      {"OnDeactivateActiveOBJ", {{"gameItems", "bool true"}}},
      {"OnShowMissionTarget", {}},
      {"OnImportantNotification", {{"message", "string \"\""}}},
      {"OnEnterBase", {{"BaseName", "string \"\""}}},
      {"OnShowWorkMenuBase", {{"Showing", "bool false"}}},
      {"MoveProbeArea", {}},
      {"OnPlayerDeath", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const EventDefinition* d = EventBus::FindDefinition(c.event);
    ASSERT_TRUE(d);
    std::vector<std::pair<std::string, std::string>> got;
    for (const EventParameterDefinition& p : d->parameters) {
      // The declared type and the type actually held by the default value are separate data and
      // must agree.
      EXPECT_EQ(p.type, TypeOf(p.defaultValue));
      got.emplace_back(p.name, shown(p.defaultValue));
    }
    // Compares whole lists, so a missing, additional or reordered parameter fails as well as a
    // changed default.
    EXPECT_EQ(got, c.params);
  }
}

}  // namespace
