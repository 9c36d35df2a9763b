#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "engine/events/event_bus.h"
#include "engine/hud/joystick.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/inventory/start_inventary.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/submarine/player_control.h"
#include "inventory/saved_item_json.h"
#include "support/engine_fixture.h"

// A dive scene of a private assets folder around one submarine "Sheep" at (0, -5):
// hull 3 x 1, mass 1, AllLives 3, FuelSize 300, with its fittings, lives bar "Lives",
// joystick "Stick", impact effect "Impact" and path-finding object "Pathfinder".
// Tests add objects through EXTRA and change the submarine's fields through SUBFIELDS.
class SubmarineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::AudioDevice::UseSilent();
    eng::Settings::Open(dir_.path() / "store.db");
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
    CopyAsset("data/input/_Controls.json");
    CopyAsset("sound/engine_hum.wav");
    for (const char* part : {"data/items", "templates/inventory", "art/items", "art/hud"}) CopyAsset(part);
    WriteAsset("scenes/Die_Scene.json", R"({"objects": []})");
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Settings::Close();
  }


  // An inventory whose fuel grid (one column) holds a barrel per FILLING at rows 0, 2,
  // 4..., and whose cartridge grid (one row) holds the (kind, count) stacks of AMMO side
  // by side, with an empty main grid; for EXTRA. LoadDive fills the grids through the
  // inventory loader and names the items "Barrel0".. and "Stack0"...
  scene_json::Json Inventory(const std::vector<float>& fillings,
                             const std::vector<std::pair<std::string, int>>& ammo = {}) {
    scene_json::Json kit = R"({"type": "StartInventary",
      "FuelSlot": {"saveTetrisItemSlots": []}, "Ars1Slot": {"saveTetrisItemSlots": []},
      "tempalates": ["templates/inventory/items/fuel.json", "templates/inventory/items/bullet.json",
                     "templates/inventory/items/torpedo.json", "templates/inventory/items/etorpedo.json",
                     "templates/inventory/items/buoy.json"]})"_json;
    for (size_t i = 0; i < fillings.size(); ++i)
      kit["FuelSlot"]["saveTetrisItemSlots"].push_back(SavedItem("fuel", {0, 2.0f * static_cast<float>(i)}, 1, fillings[i]));
    int columns = 0, rows = 1;
    for (const auto& [kind, count] : ammo) {
      auto* item = eng::Assets::Load<game::TetrisItem>("data/items/" + kind + ".json");
      kit["Ars1Slot"]["saveTetrisItemSlots"].push_back(SavedItem(kind, {static_cast<float>(columns), 0}, count, 100));
      columns += item->itemSize.Columns();
      rows = std::max(rows, item->itemSize.Rows());
    }
    WriteJson("data/test_kit.json", kit);
    kit_ = true;
    const size_t fuelRows = std::max<size_t>(2 * fillings.size(), 1);
    scene_json::Json objects = R"([
      {"name": "Inventory", "components": [{"type": "TetrisInventory", "InventorySlots": [4, 3]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Main", "tag": "PlayerInventory", "components": [{"type": "RectTransform"}, {"type": "TetrisSlot",
          "prefabSlot": "templates/inventory/placed_item.json"}]},
        {"name": "Fuel", "tag": "FuelSlot", "components": [{"type": "RectTransform"}, {"type": "TetrisSlot", "MyType": "Fuel"}]},
        {"name": "Ammo", "tag": "ArsenalSlot_1", "components": [{"type": "RectTransform"},
          {"type": "TetrisSlot", "MyType": "Catridge"}]}]}])"_json;
    objects[0] = scene_json::WithComponent(objects[0], "TetrisInventory",
                                           {{"FuelSlots", {1, fuelRows}}, {"CatridgeSlots", {std::max(columns, 3), rows}}});
    return objects;
  }

  // Loads the dive scene and runs a first frame of one physics step (Start comes first).
  // EXTRA: further objects (one or an array); SUBFIELDS: fields of the PlayerControl;
  // BODY: fields of the Rigidbody2D.
  void LoadDive(const scene_json::Json& extra = scene_json::Json::array(),
                const scene_json::Json& subFields = scene_json::Json::object(),
                const scene_json::Json& body = R"({"mass": 1, "gravityScale": 0})"_json, float y = -5) {
    scene_json::Json objects = R"([
      {"id": "sub", "name": "Sheep", "tag": "Player",
       "components": [
         {"type": "Rigidbody2D"},
         {"type": "CapsuleCollider2D", "size": [3, 1], "direction": "Horizontal"},
         {"type": "AudioSource", "clip": "sound/engine_hum.wav"},
         {"type": "PlayerControl", "Player": "sub", "AllLives": 3, "FuelSize": 300, "EffEngine": 2,
          "Submarine": "sub/Hull", "Scraw": "sub/Screw", "headlight": "sub/Lamp", "gunPoint": "sub/Gun",
          "Engine": "sub/Stream", "m_Engine": "sub", "TargetIndikator": "sub/Arrow",
          "SwimControl": "stick", "LM": "lives", "Contact": "impact", "_pathfinder": "pathfinder"}],
       "children": [
         {"name": "Hull", "components": [{"type": "SpriteRenderer"}]},
         {"name": "Screw", "position": [-1.4, 0.1], "components": [{"type": "SpriteRenderer"}]},
         {"name": "Lamp", "position": [1.2, 0.2], "rotation": 10},
         {"name": "Gun", "position": [1.5, -0.3]},
         {"name": "Stream", "position": [-1.6, 0.05], "rotation": 90,
          "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
         {"name": "Arrow"}]},
      {"id": "stick", "name": "Stick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
      {"id": "lives", "name": "Lives",
       "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 1},
                      {"type": "LiveManager", "ProgressLives": "lives"}]},
      {"id": "impact", "name": "Impact", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"id": "pathfinder", "name": "Pathfinder"}])"_json;
    scene_json::Json& sub = objects[0];
    sub["position"] = {0, y};
    sub = scene_json::WithComponent(scene_json::WithComponent(sub, "Rigidbody2D", body), "PlayerControl", subFields);
    WriteJson("scenes/Dive.json", scene_json::Scene(scene_json::Objects({objects, extra})));
    engine().LoadSceneNow("Dive");
    if (kit_) {
      eng::Assets::Load<game::StartInventary>("data/test_kit.json")->LoadInventary();
      NameItems("Canvas/Fuel", "Barrel");
      NameItems("Canvas/Ammo", "Stack");
    }
    Step();
  }
  void NameItems(const std::string& grid, const std::string& prefix) {
    auto* slot = engine_->scene().Find(grid)->GetComponent<game::TetrisSlot>();
    int i = 0;
    for (game::TetrisItemSlot* item : slot->Items()) item->gameObject()->name = prefix + std::to_string(i++);
  }
  // One frame that runs exactly one physics step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().Frame(eng::Time::fixedDeltaTime);
  }

  game::PlayerControl* Sub() const {
    eng::GameObject* o = engine_->scene().Find("Sheep");
    return o ? o->GetComponent<game::PlayerControl>() : nullptr;
  }
  eng::Rigidbody2D* Body() const { return Sub()->GetComponent<eng::Rigidbody2D>(); }
  eng::Joystick* Stick() const { return engine_->scene().Find("Stick")->GetComponent<eng::Joystick>(); }
  eng::Settings& Store() const { return eng::Settings::Get(); }

  bool kit_ = false;
};
