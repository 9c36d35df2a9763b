/*
 * Checks item definitions read from JSON: the first dive items with their placed-item templates,
 * the refusal of malformed sizes, and the catalogue's step from world templates to definitions.
 * The comparisons are by pointer, so they hold only while a path loaded again yields the same
 * definition object. A template therefore refers to the shared definition, and its own state, such
 * as Filling, stays on the placed item.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/data_error.h"
#include "engine/data/template_library.h"
#include "game/inventory/collectable.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_list_itens.h"
#include "inventory_fixture.h"

using game::TetrisItem;

namespace {

class TetrisItemTest : public InventoryTest {};

TEST_F(TetrisItemTest, TheFirstDiveItemsAndTheirPlacedItemTemplates) {
  struct Case {
    const char* file;
    const char* id;
    eng::Vec2 size;
    int stack, maxStack;
  };
  const Case cases[] = {{"fuel", "Fuel", {1, 2}, 1, 1},
                        {"bullet", "Bullet", {1, 1}, 10, 30},
                        {"torpedo", "Torpedo", {2, 1}, 1, 5},
                        {"etorpedo", "ETorpedo", {2, 1}, 1, 3},
                        {"buoy", "Buoy", {1, 2}, 1, 1}};
  for (const Case& c : cases) {
    auto* item = eng::Assets::Load<TetrisItem>(std::string("data/items/") + c.file + ".json");
    EXPECT_EQ(item->itemID, c.id);
    EXPECT_EQ(eng::Vec2(item->itemSize), c.size) << c.id;
    EXPECT_EQ(item->currentStackSize, c.stack) << c.id;
    EXPECT_EQ(item->MaxStackSize, c.maxStack) << c.id;
    EXPECT_FALSE(item->itemName.empty()) << c.id;
    EXPECT_TRUE(item->itemIcon) << c.id;
    EXPECT_FALSE(item->usable) << c.id;

    // The placed-item template of each kind carries the kind's tag and definition.
    eng::GameObject* templ = eng::TemplateLibrary::Load(std::string("templates/inventory/items/") + c.file + ".json");
    EXPECT_EQ(templ->tag, c.id);
    auto* placed = templ->GetComponent<game::TetrisItemSlot>();
    // An assertion, not an expectation, because the next checks dereference the component; a
    // failure here ends the test and leaves the later kinds unchecked.
    ASSERT_NE(placed, nullptr) << c.id;
    EXPECT_EQ(placed->item.Get(), item) << "shared, not copied";
    EXPECT_EQ(placed->Filling, 100.0f) << "a single unit starts full; a stack shows no filling: " << c.id;
  }
  eng::LogCapture log;
  eng::Assets::Load<TetrisItem>("data/items/bullet.json")->Use();
  EXPECT_TRUE(log.Contains("using"));
}

TEST_F(TetrisItemTest, AnItemSizeMustBeWholeCellsOfAtLeastOne) {
  // Each text breaks the rule in its own way: a fraction, a zero, a missing second number, a
  // string in place of an array, and a negative number.
  for (const char* size : {"[1.5, 1]", "[0, 2]", "[1]", "\"2x1\"", "[1, -1]"}) {
    WriteJson("data/bad.json", {{"type", "TetrisItem"}, {"itemID", "X"}, {"itemSize", scene_json::Json::parse(size)}});
    // Every round writes to the same path, so loaded assets are dropped first; otherwise Load
    // could answer without reading the new text.
    eng::Assets::UnloadAll();
    try {
      eng::Assets::Load<TetrisItem>("data/bad.json");
      ADD_FAILURE() << size << " was accepted";
    } catch (const eng::DataError& e) {
      EXPECT_EQ(e.file(), "data/bad.json");
      EXPECT_EQ(e.place(), "/itemSize") << size;
      EXPECT_NE(e.expected().find("whole numbers of at least 1"), std::string::npos) << e.what();
    }
  }
}

TEST_F(TetrisItemTest, AWorldItemNamesTheDefinitionItBecomes) {
  WriteAsset("templates/barrel.json", R"({"name": "Barrel", "tag": "Fuel",
    "components": [{"type": "collectable", "itemTetris": "data/items/fuel.json"}]})");
  WriteAsset("templates/rock.json", R"({"name": "Rock"})");
  MakeScene("Sea", R"([{"name": "Catalogue", "components": [{"type": "TetrisListItens",
    "prefabs": ["templates/barrel.json", "templates/rock.json", "templates/barrel.json"]}]}])"_json);
  Frames(1);
  auto* catalogue = scene().Find("Catalogue")->GetComponent<game::TetrisListItens>();
  auto* fuel = eng::Assets::Load<TetrisItem>("data/items/fuel.json");
  // The result keeps the order and length of "prefabs": the rock has no collectable and leaves a
  // null entry, and the repeated barrel gives the same pointer twice.
  EXPECT_EQ(catalogue->itens, (std::vector<TetrisItem*>{fuel, nullptr, fuel})) << "one entry per world template";
}

}  // namespace
