#include "world/world_fixture.h"

#include "game/world/cell_grid.h"

std::string WorldTest::Params(eng::GameEvent& ev) {
  std::string out;
  if (ev.name() == "OnDeactivateActiveOBJ") out = ev.GetBool("gameItems") ? " true" : " false";
  if (ev.name() == "OnMissionFailed") out = " " + ev.GetString("MissionName") + " / " + ev.GetString("Reason");
  return out;
}

std::string WorldTest::Cell(eng::Vec2 centre, const std::vector<std::string>& objects, const std::string& extra) {
  std::string list;
  for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
  return R"({"Coordinate": [)" + std::to_string(centre.x) + ", " + std::to_string(centre.y) + R"(], "ID": )" +
         std::to_string(game::cell_grid::ProbeId(centre)) + R"(, "StepGrid": 10, "NumberMonster": )" +
         std::to_string(objects.size()) + R"(, "monster": [)" + list + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

void WorldTest::LoadSea(const std::vector<std::string>& table, eng::Vec2 at, const std::string& steps,
                        const std::string& extraObjects) {
  engine().NewEmptyScene();
  Forget();
  std::string cells;
  for (const std::string& c : table) cells += (cells.empty() ? "" : ", ") + c;
  WriteAsset("data/cells.json", R"({"type": "GameCell", "gameCell": [)" + cells + "]}");
  const std::string story = steps.empty() ? "" : R"(,
    {"name": "Missions", "components": [{"type": "MissionManager",
     "GameStoryLine": [{"actionMissions": [{"Name": "M", "actionOBJ": [)" + steps + "]}]}]}]}";
  WriteAsset("scenes/Sea.json", R"({"objects": [
    {"id": "sub", "name": "Sub", "tag": "Player", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                    R"(]},
    {"id": "world", "name": "World", "components": [{"type": "Generator", "StepGrid": 10, "Player": "sub",
     "W_GameCell": "data/cells.json"}]})" + story + extraObjects + "]}");
  engine().LoadSceneNow("Sea");
  generator = scene().Find("World")->GetComponent<game::Generator>();
  sub = scene().Find("Sub");
  events.clear();
}

void WorldTest::MoveSub(eng::Vec2 to) {
  sub->transform()->SetPosition({to.x, to.y, 0});
  Frames(1);
}

std::vector<std::string> WorldTest::Made() {
  std::vector<std::string> names;
  for (const eng::GameObject* o : scene().AllObjects())
    if (o->name.rfind("Thing", 0) == 0 || o->name.rfind("Bare", 0) == 0) names.push_back(o->name);
  return names;
}
