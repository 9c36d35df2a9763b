#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/data_error.h"
#include "engine/data/template_library.h"
#include "engine/dialogue/dialogue_tree.h"
#include "engine/render/sprite_renderer.h"
#include "game/inventory/collectable.h"
#include "game/inventory/start_inventary.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/missions/mission_manager.h"
#include "game/world/game_cell.h"
#include "support/engine_fixture.h"

namespace {

using nlohmann::json;

// The shipped story: every dialogue tree, and chapter 1 as the dive plays it.
class Chapter1Test : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::SetAssetRoot(Shipped(""));
    Forget();
  }
  void TearDown() override {
    Forget();
    EngineTest::TearDown();
  }
  static json Scene() { return json::parse(std::ifstream(Shipped("scenes/SampleScene.json"))); }
  // The dive's mission manager as written in its scene.
  static json Manager() {
    const json scene = Scene();
    for (const json& o : scene["objects"])
      if (o.value("id", "") == "story")
        for (const json& c : o["components"])
          if (c["type"] == "MissionManager") return c;
    return json();
  }
};

TEST_F(Chapter1Test, EveryShippedDialogueTreeLoads) {
  int trees = 0;
  for (const auto& e : std::filesystem::directory_iterator(Shipped("data/dialogue"))) {
    const std::string path = "data/dialogue/" + e.path().filename().string();
    SCOPED_TRACE(path);
    try {
      const eng::DialogueTree* tree = eng::Assets::Load<eng::DialogueTree>(path);
      EXPECT_TRUE(tree->Has(tree->start));
      ++trees;
    } catch (const eng::DataError& error) {
      ADD_FAILURE() << error.what();
    }
  }
  EXPECT_GE(trees, 6) << "the example, four missions and the dropped item";
}

// The tutorial: the first briefing switches on every HUD piece and starts the first
// mission; every mission's dialogue ends by giving the submarine back or by briefing the
// next mission, and the chapter asks for every kind of step.
TEST_F(Chapter1Test, TheChapterBriefsEveryMissionAndUsesEveryKindOfStep) {
  const json manager = Manager();
  ASSERT_TRUE(manager.is_object());
  const json& missions = manager["GameStoryLine"][0]["actionMissions"];
  ASSERT_EQ(missions.size(), 4u);
  std::set<std::string> kinds;
  for (size_t m = 0; m < missions.size(); ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    const eng::DialogueTree* tree = eng::Assets::Load<eng::DialogueTree>(missions[m]["currentDialoge"]);
    std::map<std::string, std::set<eng::Json>> calls;
    for (const eng::DialogueNode& n : tree->nodes)
      for (const eng::DialogueAction& a : n.actions) calls[a.method].insert(a.argument.Get());
    if (m == 0) {
      for (const char* piece : {"ActivationJoystick", "ActivateActionButton", "ActivateFire1Button", "ActivateDashBoard",
                                "ActivateFirstMission"})
        EXPECT_TRUE(calls.count(piece)) << piece;
    }
    EXPECT_TRUE(calls.count("EndDialogue"));
    if (m + 1 < missions.size()) {
      ASSERT_EQ(calls["ContinueDialogue"].size(), 1u) << "the last step's dialogue goes on to the next briefing";
      EXPECT_EQ(*calls["ContinueDialogue"].begin(), missions[m + 1]["StartNodeDialog"]);
    }
    for (const json& step : missions[m]["actionOBJ"]) kinds.insert(step["WhatToDo"]);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"GetThere", "Take", "Employ", "Deliver", "Kill", "LookAT"}));
  EXPECT_EQ(missions[0]["actionOBJ"][0]["WorkPiece"], "gate");
  EXPECT_TRUE(missions[0]["actionOBJ"][0]["StopMoving"].get<bool>());
}

// A step that unlocks a story cell finds there the one story object linked back to it,
// dormant until then, so the generator makes that object the step's work piece.
TEST_F(Chapter1Test, EveryUnlockedStoryCellHoldsTheObjectOfItsStep) {
  const json manager = Manager();
  const game::GameCell* table = eng::Assets::Load<game::GameCell>(manager["GC"]);
  const json& missions = manager["GameStoryLine"][0]["actionMissions"];
  int unlocking = 0;
  for (size_t m = 0; m < missions.size(); ++m)
    for (size_t s = 0; s < missions[m]["actionOBJ"].size(); ++s) {
      const json& step = missions[m]["actionOBJ"][s];
      if (!step.value("FromGenerator", false)) continue;
      ++unlocking;
      const int index = step["_choiceCell_id"];
      ASSERT_GE(index, 0);
      ASSERT_LT(index, static_cast<int>(table->gameCell.size()));
      const game::CellGameArea& cell = table->gameCell[index];
      SCOPED_TRACE("cell " + std::to_string(index));
      EXPECT_TRUE(cell.HaveStoryObject);
      EXPECT_FALSE(cell.CanShowStoryObject);
      ASSERT_EQ(cell.monster.size(), 1u);
      const game::GeneratorOBJ& object = cell.monster[0];
      EXPECT_TRUE(object.StoryObject);
      EXPECT_EQ(object.Chamber, 0);
      EXPECT_EQ(object.Mission, static_cast<int>(m));
      EXPECT_EQ(object.ActiveOBJ, static_cast<int>(s));
    }
  EXPECT_EQ(unlocking, 3) << "the barrel, the instrument case and the buoy";
}

// The items the story asks for look in the bag as they look in the sea (the briefing
// tells them by their colours), so the mission's barrel is not taken for the spare one;
// each can be carried to the base and back, and falls into the sea as itself.
TEST_F(Chapter1Test, EveryStoryItemLooksInTheBagAsInTheSeaAndIsCarriedAndDroppedAsItself) {
  const json manager = Manager();
  const game::GameCell* table = eng::Assets::Load<game::GameCell>(manager["GC"]);
  const auto* carried = eng::Assets::Load<game::StartInventary>("data/inventory_carried.json");
  std::set<std::string> carriedIds, droppedNames;
  for (const eng::TemplateRef& t : carried->tempalates)
    if (auto* slot = t.prototype->GetComponent<game::TetrisItemSlot>()) carriedIds.insert(slot->item->itemID);
  const json scene = Scene();
  for (const json& o : scene["objects"])
    if (o.value("template", "") == "templates/inventory/inventory_screen.json") {
      const json screen = json::parse(std::ifstream(Shipped(o["template"])));
      for (const json& prefab : screen["children"][0]["components"][0]["prefabs"])
        if (auto* c = eng::TemplateLibrary::Load(prefab)->GetComponent<game::collectable>())
          droppedNames.insert(c->itemTetris->itemName);
    }
  ASSERT_GE(droppedNames.size(), 6u);
  int items = 0;
  for (const game::CellGameArea& cell : table->gameCell) {
    if (!cell.HaveStoryObject) continue;
    for (const game::GeneratorOBJ& object : cell.monster) {
      SCOPED_TRACE(object.Monster.path);
      const eng::GameObject* world = object.Monster.prototype;
      ASSERT_NE(world, nullptr);
      const auto* c = world->GetComponent<game::collectable>();
      if (!c) continue;
      ++items;
      // The generator turns its copies a quarter: the pictures turn back upright.
      EXPECT_EQ(world->transform()->localAngle(), 90);
      std::vector<std::string> pictures;
      for (const eng::SpriteRenderer* r : world->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
        float turn = 0;
        for (const eng::Transform* t = r->transform(); t != world->transform(); t = t->parent()) turn += t->localAngle();
        EXPECT_EQ(turn, -90) << r->sprite.path() << " stands on its side";
        if (r->sprite.path() != "art/items/reach_marker.svg") pictures.push_back(r->sprite.path());
      }
      EXPECT_EQ(pictures, std::vector<std::string>{c->itemTetris->itemIcon.path}) << "one picture, the bag's";
      EXPECT_TRUE(carriedIds.count(c->itemTetris->itemID)) << c->itemTetris->itemID << " cannot be carried";
      EXPECT_TRUE(droppedNames.count(c->itemTetris->itemName)) << c->itemTetris->itemName << " cannot be dropped";
    }
  }
  EXPECT_EQ(items, 3) << "the barrel, the instrument case and the buoy";
}

}  // namespace
