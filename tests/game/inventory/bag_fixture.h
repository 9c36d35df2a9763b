#pragma once
#include <string>

#include "engine/data/data_asset.h"
#include "engine/data/instantiate.h"
#include "engine/data/template_library.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "inventory_fixture.h"

// The dive's inventory on a 1920 × 1080 screen (cells of 90 pixels): the catalogue of
// the game's world items, a main grid of COLUMNS × ROWS with its top-left corner at
// (100, 900), a fuel grid of 3 × 2 at (1000, 900) and a cartridge grid of 3 × 2 at
// (1000, 500), all drop targets; the description labels; and a submarine "Sheep" at
// (0, -5) for drops into the sea. The game's own templates and data are copied in.
class BagTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    eng::EventBus::Reset();
    for (const char* part : {"data", "templates", "art"}) CopyAsset(part);
    Forget();
  }
  void TearDown() override {
    InventoryTest::TearDown();
    eng::EventBus::Reset();
  }

  static scene_json::Json GridObject(const char* name, const char* tag, const char* type, int left, int top) {
    scene_json::Json grid = R"({"components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 1]},
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "TetrisSlot", "config": "data/inventory_config.json", "prefabSlot": "templates/inventory/placed_item.json"},
        {"type": "ChangeTetrisSlot"}]})"_json;
    grid["name"] = name;
    grid["tag"] = tag;
    scene_json::Component(grid, "RectTransform")["anchoredPosition"] = {left, top};
    scene_json::Component(grid, "TetrisSlot")["MyType"] = type;
    scene_json::Component(grid, "ChangeTetrisSlot")["MyType"] = type;
    return grid;
  }
  // Loads the bag scene, with EXTRA objects (an array), and runs a first frame.
  void LoadBag(int columns = 4, int rows = 3, const scene_json::Json& extra = scene_json::Json::array()) {
    scene_json::Json objects = R"([
      {"name": "Catalogue", "components": [{"type": "TetrisListItens", "config": "data/inventory_config.json",
        "prefabs": ["templates/items/fuel.json", "templates/items/bullet.json", "templates/items/torpedo.json",
                    "templates/items/etorpedo.json", "templates/items/buoy.json", "templates/items/brown_pot.json"]}]},
      {"name": "Inventory", "components": [{"type": "TetrisInventory", "FuelSlots": [3, 2], "CatridgeSlots": [3, 2]}]},
      {"name": "Screen", "components": [{"type": "Functionalities", "itemTitle": "title", "itemBody": "body",
        "itemRarity": "rarity"}]},
      {"name": "Sheep", "tag": "Player", "position": [0, -5], "components": [{"type": "PlayerController"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "title", "name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]},
        {"id": "body", "name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]},
        {"id": "rarity", "name": "Rarity", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]}
    ])"_json;
    scene_json::Component(objects[1], "TetrisInventory")["InventorySlots"] = {columns, rows};
    scene_json::Json& canvas = objects[4]["children"];
    canvas.insert(canvas.begin(), {GridObject("Main", "PlayerInventory", "Inventory", 100, 900),
                                   GridObject("Fuel", "FuelSlot", "Fuel", 1000, 900),
                                   GridObject("Ammo", "ArsenalSlot_1", "Catridge", 1000, 500)});
    MakeScene("Bag", scene_json::Objects({objects, extra}));
    Frames(1);
  }

  game::TetrisSlot* Grid(const std::string& name) {
    return scene().Find("Canvas/" + name)->GetComponent<game::TetrisSlot>();
  }
  static game::TetrisItem* Item(const std::string& kind) {
    return eng::Assets::Load<game::TetrisItem>("data/items/" + kind + ".json");
  }
  // A placed item of KIND put on CELL of GRID through the grid's own interface.
  game::TetrisItemSlot* Put(const std::string& grid, const std::string& kind, eng::Vec2 cell, int count = 1,
                            float filling = 100) {
    game::TetrisItemSlot* placed = Grid(grid)->Create(
        eng::TemplateLibrary::Load("templates/inventory/items/" + kind + ".json"), Item(kind), cell);
    placed->CountInSlot = count;
    placed->Filling = filling;
    return placed;
  }
  // A world item of the game (templates/items/KIND.json) at AT.
  eng::GameObject* World(const std::string& kind, eng::Vec2 at = {30, -30}) {
    return eng::InstantiatePath("templates/items/" + kind + ".json", {at.x, at.y, 0});
  }
  // The screen point of cell CELL's centre in GRID, plus OFFSET pixels.
  eng::Vec2 CellPoint(const std::string& grid, eng::Vec2 cell, eng::Vec2 offset = {}) {
    eng::Rect r = scene().Find("Canvas/" + grid)->GetComponent<eng::RectTransform>()->screenRect();
    return {r.xMin() + 90 * cell.x + 45 + offset.x, r.yMax() - 90 * cell.y - 45 + offset.y};
  }
  // Presses at FROM, drags to TO in one movement and lets go there.
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    auto& events = eng::EventSystem::Get();
    events.PointerDown(0, from);
    Frames(1);
    events.PointerMove(0, to);
    Frames(1);
    events.PointerUp(0, to);
    Frames(1);
  }
  static std::vector<std::vector<int>> Cells(int columns, int rows, std::vector<std::pair<int, int>> covered) {
    std::vector<std::vector<int>> g(static_cast<size_t>(columns), std::vector<int>(static_cast<size_t>(rows), 0));
    for (auto [x, y] : covered) g[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
    return g;
  }
};
