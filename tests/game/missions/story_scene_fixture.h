#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"
#include "game/dialogue/ui_manager.h"
#include "game/missions/mission_manager.h"
#include "game/world/cell_grid.h"
#include "game/world/game_cell.h"
#include "support/engine_fixture.h"

// A story scene of a private assets folder: the game's speech boxes (templates/hud/dialogue.json,
// "dialogue") with two additional trees, the result panels (templates/hud/mission_panels.json,
// "panels"), a cell table of three cells (data/cells.json), and a MissionManager "Missions"
// playing the story line STORY with the mission tree data/dialogue/m.json:
//   1 harbour master "Доброе утро." -> 2 player ["Слушаю.", "Позже."] -> 3 / 10
//   3 "Плыви к бую." -> 4 "Удачи." -> 5 action EndDialogue
//   10 scientist "Отлично!" -> 11 action EndDialogue
// Additional trees: 1 radio operator "Уронили?"; 2 (start 7) "Вторая." -> 8 player "Принято.".
// Frames are 1/60 s. Every event of the story is recorded in `events`.
class StoryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
    for (const char* part : {"templates/hud", "art/hud"}) CopyAsset(part);
    WriteAsset("data/dialogue/m.json", R"({"type": "DialogueTree", "start": 1, "nodes": [
      {"id": 1, "speaker": "Начальник порта", "comments": ["Доброе утро."], "next": 2},
      {"id": 2, "player": true, "comments": ["Слушаю.", "Позже."], "next": [3, 10]},
      {"id": 3, "speaker": "Начальник порта", "comments": ["Плыви к бую."], "next": 4},
      {"id": 4, "speaker": "Начальник порта", "comments": ["Удачи."], "next": 5},
      {"id": 5, "actions": [{"component": "UI_Manager", "method": "EndDialogue"}]},
      {"id": 10, "speaker": "Учёная", "comments": ["Отлично!"], "next": 11},
      {"id": 11, "actions": [{"component": "UI_Manager", "method": "EndDialogue"}]}]})");
    WriteAsset("data/dialogue/side1.json", R"({"type": "DialogueTree", "start": 1, "nodes": [
      {"id": 1, "speaker": "Радист", "comments": ["Уронили?"]}]})");
    WriteAsset("data/dialogue/side2.json", R"({"type": "DialogueTree", "start": 7, "nodes": [
      {"id": 7, "speaker": "Радист", "comments": ["Вторая."], "next": 8},
      {"id": 8, "player": true, "comments": ["Принято."]}]})");
    std::string cells;
    for (float x : {5.f, 15.f, 25.f})
      cells += std::string(cells.empty() ? "" : ", ") + R"({"HaveStoryObject": true, "StepGrid": 10, "Coordinate": [)" +
               std::to_string(x) + R"(, -5], "ID": )" + std::to_string(game::cell_grid::ProbeId({x, -5})) + "}";
    WriteAsset("data/cells.json", R"({"type": "GameCell", "gameCell": [)" + cells + "]}");
    for (const char* name : {"OnDeactivateActiveOBJ", "OnMissionComplete", "OnMission_1"})
      eng::EventBus::Subscribe(name, [this](eng::GameEvent& e) {
        std::string entry = e.name();
        if (e.name() == "OnDeactivateActiveOBJ") entry += e.GetBool("gameItems") ? " true" : " false";
        if (e.name() == "OnMission_1") entry += " " + e.GetString("target");
        events.push_back(entry);
      });
  }
  void TearDown() override {
    EngineTest::TearDown();
    Forget();
  }

  // One mission of the story line: "{NAME, ..., actionOBJ: [STEPS]}" with the mission tree.
  static std::string Mission(const std::string& name, const std::string& steps, int startNode = 1) {
    return R"({"Name": ")" + name + R"(", "currentDialoge": "data/dialogue/m.json", "StartNodeDialog": )" +
           std::to_string(startNode) + R"(, "actionOBJ": [)" + steps + "]}";
  }
  // The scene with the chapter of MISSIONS, MANAGER fields added to the manager's and
  // EXTRA objects; its first frame has run, so the briefing is on. The events of the
  // first frame are not recorded.
  void Load(const std::vector<std::string>& missions, const std::string& manager = "", const std::string& extra = "") {
    engine().NewEmptyScene();
    Write(missions, manager, extra);
    engine().LoadSceneNow("Story");
    Frames(1);
    events.clear();
  }
  // Writes that scene as scenes/Story.json, with CHAPTER fields added to the chapter's.
  void Write(const std::vector<std::string>& missions, const std::string& manager = "", const std::string& extra = "",
             const std::string& chapter = "") {
    Forget();
    std::string list;
    for (const std::string& m : missions) list += (list.empty() ? "" : ", ") + m;
    WriteAsset("scenes/Story.json", R"({"objects": [
      {"id": "dialogue", "template": "templates/hud/dialogue.json", "components": [{"type": "UI_Manager",
       "Additdialogues": ["data/dialogue/side1.json", "data/dialogue/side2.json"]}]},
      {"id": "panels", "template": "templates/hud/mission_panels.json"},
      {"id": "missions", "name": "Missions", "components": [{"type": "MissionManager", "GC": "data/cells.json",
       "DialogManager": "dialogue", "gameChambEnd": "panels/ChapterEnd", "gameMissFail": "panels/MissionFailed",
       "gameMissTrue": "panels/MissionComplete", "GameStoryLine": [{"actionMissions": [)" +
                                     list + "]" + chapter + "}]" + manager + "}]}" + extra + "]}");
  }

  game::UI_Manager* Dialogue() { return scene().Find("Dialogue")->GetComponent<game::UI_Manager>(); }
  game::MissionManager* Manager() { return game::MissionManager::Instance; }
  game::ActionObject& Step(int mission, int step) {
    return Manager()->GameStoryLine[0].actionMissions[mission].actionOBJ[step];
  }
  // Object PATH below the root object ROOT, shown or hidden.
  eng::GameObject* Child(const std::string& root, const std::string& path) {
    eng::Transform* t = scene().Find(root)->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // The line on screen, "NPC: ..." or "Player: ...", or "" with both boxes hidden.
  std::string Shown() {
    std::string out;
    for (const char* box : {"NPC", "Player"}) {
      eng::GameObject* o = Child("Dialogue", box);
      if (o && o->activeSelf())
        out += (out.empty() ? "" : " + ") + std::string(box) + ": " +
               Child("Dialogue", std::string(box) + "/Line")->GetComponent<eng::Text>()->text;
    }
    return out;
  }
  // Whether panel NAME is up, and its description.
  bool PanelShown(const std::string& name) { return Child("MissionPanels", name)->activeSelf(); }
  std::string PanelText(const std::string& name, const std::string& label = "Description") {
    return Child("MissionPanels", name + "/" + label)->GetComponent<eng::Text>()->text;
  }
  bool Unlocked(int cell) {
    return eng::Assets::Load<game::GameCell>("data/cells.json")->gameCell[cell].CanShowStoryObject;
  }
  static void Done(bool gameItems) {
    auto e = eng::EventBus::CreateEvent("OnDeactivateActiveOBJ");
    eng::EventBus::Trigger(e->SetBool("gameItems", gameItems));
  }
  // A finger down and up (one frame each) on the centre of HUD object PATH below ROOT.
  void Tap(const std::string& root, const std::string& path) {
    eng::Vec2 at = Child(root, path)->GetComponent<eng::RectTransform>()->ScreenCenter();
    eng::EventSystem::Get().PointerDown(0, at);
    Frames(1);
    eng::EventSystem::Get().PointerUp(0, at);
    Frames(1);
  }

  // A submarine "Sub" for EXTRA, which mission targets are pointed at.
  std::string Sub() {
    CopyAsset("data/input/_Controls.json");
    return R"(,
      {"id": "sub", "name": "Sub", "tag": "Player", "position": [0, -5], "components": [
       {"type": "Rigidbody2D", "mass": 1, "gravityScale": 0},
       {"type": "CapsuleCollider2D", "size": [3, 1], "direction": "Horizontal"}, {"type": "PlayerControl", "Player": "sub"}]})";
  }

  std::vector<std::string> events;
};
