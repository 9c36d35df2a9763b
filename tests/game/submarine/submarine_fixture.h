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
#include "game/submarine/player_control.h"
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


  // An inventory whose fuel grid (one column) holds a barrel per FILLING, and whose
  // cartridge grid (a row of three) holds the (template, count) stacks of AMMO; for EXTRA.
  static std::string Inventory(const std::vector<float>& fillings,
                               const std::vector<std::pair<std::string, int>>& ammo = {}) {
    std::string fuelItems, fuelNames, fuelColumn, ammoItems, ammoNames, ammoColumns;
    for (size_t i = 0; i < fillings.size(); ++i) {
      const std::string n = "Barrel" + std::to_string(i);
      fuelNames += std::string(i ? ", " : "") + "\"fuel/" + n + "\"";
      fuelColumn += std::string(i ? ", " : "") + "1, 1";
      fuelItems += std::string(i ? "," : "") + R"(
        {"template": "templates/inventory/items/fuel.json", "name": ")" + n + R"(",
         "components": [{"type": "TetrisItemSlot", "slots": "fuel", "startPosition": [0, )" +
                   std::to_string(2 * i) + R"(], "Filling": )" + std::to_string(fillings[i]) + "}]}";
    }
    for (size_t i = 0; i < ammo.size(); ++i) {
      const std::string n = "Stack" + std::to_string(i);
      ammoNames += std::string(i ? ", " : "") + "\"ammo/" + n + "\"";
      ammoItems += std::string(i ? "," : "") + R"(
        {"template": "templates/inventory/items/)" + ammo[i].first + R"(.json", "name": ")" + n + R"(",
         "components": [{"type": "TetrisItemSlot", "slots": "ammo", "startPosition": [)" +
                   std::to_string(i) + R"(, 0], "CountInSlot": )" + std::to_string(ammo[i].second) + "}]}";
    }
    for (size_t i = 0; i < 3; ++i) ammoColumns += std::string(i ? ", " : "") + (i < ammo.size() ? "[1]" : "[0]");
    const size_t rows = std::max<size_t>(2 * fillings.size(), 1);
    return R"(,
      {"name": "Inventory", "components": [{"type": "TetrisInventory", "FuelSlots": [1, )" +
           std::to_string(rows) + R"(], "CatridgeSlots": [3, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "fuel", "name": "Fuel", "tag": "FuelSlot", "components": [{"type": "RectTransform"},
          {"type": "TetrisSlot", "MyType": "Fuel", "FilledIn": true, "maxGridX": 1, "maxGridY": )" +
           std::to_string(rows) + R"(,
           "grid": [[)" + (fuelColumn.empty() ? "0" : fuelColumn) + R"(]], "itensInBag": [)" + fuelNames + R"(]}],
         "children": [)" + fuelItems + R"(]},
        {"id": "ammo", "name": "Ammo", "tag": "ArsenalSlot_1", "components": [{"type": "RectTransform"},
          {"type": "TetrisSlot", "MyType": "Catridge", "FilledIn": true, "maxGridX": 3, "maxGridY": 1,
           "grid": [)" + ammoColumns + R"(], "itensInBag": [)" + ammoNames + R"(]}],
         "children": [)" + ammoItems + R"(]}]})";
  }

  // Loads the dive scene and runs a first frame of one physics step (Start comes first).
  void LoadDive(const std::string& extra = "", const std::string& subFields = "",
                const std::string& body = R"("mass": 1, "gravityScale": 0)", float y = -5) {
    WriteAsset("scenes/Dive.json", R"({"objects": [
      {"id": "sub", "name": "Sheep", "tag": "Player", "position": [0, )" + std::to_string(y) + R"(],
       "components": [
         {"type": "Rigidbody2D", )" + body + R"(},
         {"type": "CapsuleCollider2D", "size": [3, 1], "direction": "Horizontal"},
         {"type": "AudioSource", "clip": "sound/engine_hum.wav"},
         {"type": "PlayerControl", "Player": "sub", "AllLives": 3, "FuelSize": 300, "EffEngine": 2,
          "Submarine": "sub/Hull", "Scraw": "sub/Screw", "headlight": "sub/Lamp", "gunPoint": "sub/Gun",
          "Engine": "sub/Stream", "m_Engine": "sub", "TargetIndikator": "sub/Arrow",
          "SwimControl": "stick", "LM": "lives", "Contact": "impact", "_pathfinder": "pathfinder")" +
                                         subFields + R"(}],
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
      {"id": "pathfinder", "name": "Pathfinder"})" +
                                       extra + R"(
    ]})");
    engine().LoadSceneNow("Dive");
    Step();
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
};
