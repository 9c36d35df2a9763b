/*
 * Builds a small sea scene from JSON and reports what happens in it as plain strings. LoadSea
 * writes the cell table and scene files, loads them and sets the generator and sub pointers, so it
 * must run before MoveSub or the table accessors. Subscribed events gather in one list, with
 * Params adding their details.
 */
#include "world/world_fixture.h"

#include "game/world/cell_grid.h"

// The leading space lets the result follow the event name, as in "OnDeactivateActiveOBJ true";
// other events add nothing.
std::string WorldTest::Params(eng::GameEvent& ev) {
  std::string out;
  if (ev.name() == "OnDeactivateActiveOBJ") out = ev.GetBool("gameItems") ? " true" : " false";
  if (ev.name() == "OnMissionFailed") out = " " + ev.GetString("MissionName") + " / " + ev.GetString("Reason");
  return out;
}

scene_json::Json WorldTest::Cell(eng::Vec2 centre, const std::vector<scene_json::Json>& objects,
                                 const scene_json::Json& extra) {
  scene_json::Json cell = {{"Coordinate", {centre.x, centre.y}}, {"ID", game::cell_grid::ProbeId(centre)},
                           {"StepGrid", 10}, {"NumberMonster", objects.size()}, {"monster", objects}};
  // Merged last, so EXTRA can override any field above, even NumberMonster.
  return scene_json::With(cell, extra);
}

void WorldTest::LoadSea(const std::vector<scene_json::Json>& table, eng::Vec2 at, const scene_json::Json& steps,
                        const scene_json::Json& extraObjects) {
  engine().NewEmptyScene();
  // Otherwise a second load in one test would reuse the cached table.
  Forget();
  WriteJson("data/cells.json", {{"type", "GameCell"}, {"gameCell", table}});
  scene_json::Json objects = R"([
    {"id": "sub", "name": "Sub", "tag": "Player"},
    {"id": "world", "name": "World", "components": [{"type": "Generator", "StepGrid": 10, "Player": "sub",
     "W_GameCell": "data/cells.json"}]}])"_json;
  objects[0]["position"] = {at.x, at.y};
  // One step or an array both become a flat list; when empty, no MissionManager is added and Step
  // must not be called.
  const scene_json::Json stepList = scene_json::Objects({steps});
  if (!stepList.empty()) {
    scene_json::Json story = R"({"name": "Missions", "components": [{"type": "MissionManager",
      "GameStoryLine": [{"actionMissions": [{"Name": "M"}]}]}]})"_json;
    scene_json::Component(story, "MissionManager")["GameStoryLine"][0]["actionMissions"][0]["actionOBJ"] = stepList;
    objects.push_back(story);
  }
  WriteJson("scenes/Sea.json", scene_json::Scene(scene_json::Objects({objects, extraObjects})));
  engine().LoadSceneNow("Sea");
  generator = scene().Find("World")->GetComponent<game::Generator>();
  sub = scene().Find("Sub");
  // Drops events raised during loading.
  events.clear();
}

void WorldTest::MoveSub(eng::Vec2 to) {
  sub->transform()->SetPosition({to.x, to.y, 0});
  Frames(1);
}

std::vector<std::string> WorldTest::Made() {
  std::vector<std::string> names;
  // rfind from position 0 matches only a prefix, so "Thing2" counts too.
  for (const eng::GameObject* o : scene().AllObjects())
    if (o->name.rfind("Thing", 0) == 0 || o->name.rfind("Bare", 0) == 0) names.push_back(o->name);
  return names;
}
