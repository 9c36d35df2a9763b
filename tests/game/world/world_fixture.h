#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/data_asset.h"
#include "engine/events/event_bus.h"
#include "game/missions/mission_manager.h"
#include "game/world/game_cell.h"
#include "game/world/generator.h"
#include "game/world/monstr_cell_manager.h"
#include "support/engine_fixture.h"

// A sea with a generator (step 10) on the table data/cells.json, a submarine object
// "Sub" it follows, and test templates: "templates/t/thing.json" (an object with a
// MonstrCellManager and a small solid box on the Creatures layer), "templates/t/bare.json"
// (one without), and a mission manager whose story has one mission of the given steps.
class WorldTest : public EngineTest {
 protected:
  static constexpr const char* kThing = "templates/t/thing.json";
  static constexpr const char* kBare = "templates/t/bare.json";

  void SetUp() override {
    EngineTest::SetUp();
    Forget();
    eng::EventBus::Reset();
    CopyAsset("data/events.json");
    CopyAsset("data/physics.json");
    eng::EventBus::LoadDefinitions();
    WriteAsset(kThing, R"({"name": "Thing", "layer": 10, "components": [{"type": "MonstrCellManager"},
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})");
    WriteAsset(kBare, R"({"name": "Bare"})");
    for (const char* e : {"MoveProbeArea", "OnDeactivateActiveOBJ", "OnMissionFailed"})
      eng::EventBus::Subscribe(e, [this, e](eng::GameEvent& ev) { events.push_back(e + Params(ev)); });
  }
  void TearDown() override {
    engine().NewEmptyScene();
    eng::EventBus::Reset();
    Forget();
    EngineTest::TearDown();
  }
  static std::string Params(eng::GameEvent& ev);

  // One cell object of the table: a template at a point, with EXTRA fields.
  static scene_json::Json Obj(const char* templ, eng::Vec2 at, const scene_json::Json& extra = scene_json::Json::object()) {
    return scene_json::With({{"Monster", templ}, {"position", {at.x, at.y}}}, extra);
  }
  // A table cell at the cell of CENTRE (its probe-form ID) holding OBJECTS, with EXTRA fields.
  static scene_json::Json Cell(eng::Vec2 centre, const std::vector<scene_json::Json>& objects,
                               const scene_json::Json& extra = scene_json::Json::object());

  // Loads the scene with the generator on TABLE (a list of cells) and the submarine at
  // SUB; STEPS are the story's one mission's steps (one or an array; none: no story),
  // EXTRAOBJECTS further objects of the scene (one or an array).
  void LoadSea(const std::vector<scene_json::Json>& table, eng::Vec2 sub,
               const scene_json::Json& steps = scene_json::Json::array(),
               const scene_json::Json& extraObjects = scene_json::Json::array());
  game::GameCell& Table() { return *generator->W_GameCell.Get(); }
  game::CellGameArea& CellAt(int i) { return Table().gameCell[i]; }
  void MoveSub(eng::Vec2 to);
  // Names of the live objects made from the test templates, in scene order.
  std::vector<std::string> Made();
  game::ActionObject& Step(int i) { return game::MissionManager::Instance->GameStoryLine[0].actionMissions[0].actionOBJ[i]; }

  game::Generator* generator = nullptr;
  eng::GameObject* sub = nullptr;
  std::vector<std::string> events;
};
