/*
 * Tests the map editor, which adds objects to the generator's cell table, takes them out, saves
 * the table, and zooms and pans its camera. LoadEditor sets up a sea with two cameras and an
 * editor wired to the generator. Clicks go through Press, which feeds the event system and then
 * calls the editor as the drag surface would, while some tests call AddAt and RemoveAt directly.
 * The results are read from the shared table, from its lookup by ID, and from the saved file.
 */
#include "engine/data/type_registry.h"
#include "game/world/map_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/hud/event_system.h"
#include "engine/render/camera.h"
#include "game/world/cell_grid.h"
#include "world/world_fixture.h"

namespace {

class MapEditorTest : public WorldTest {
 protected:
  void LoadEditor(const std::vector<scene_json::Json>& table = {}) {
    for (const char* art : {"art/world", "art/creatures", "art/items"}) CopyAsset(art);
    // Zero damping makes the view follow EditorCamera without lag, so world points convert to
    // dependable screen points. The editor's list gives index 0 to Thing and index 1 to Bare.
    LoadSea(table, {0, 0}, scene_json::Json::array(), R"([
      {"name": "Main Camera", "tag": "MainCamera", "position": [20, -10, -10], "components": [{"type": "Camera", "orthographicSize": 20}]},
      {"id": "vcam", "name": "EditorCamera", "position": [20, -10], "components": [{"type": "VirtualCamera", "orthographicSize": 20, "damping": [0, 0]}]},
      {"name": "Editor", "components": [{"type": "MapEditor", "VCamera": "vcam", "generator": "world",
       "Monster": ["templates/t/thing.json", "templates/t/bare.json"]}]}])"_json);
    editor = scene().Find("Editor")->GetComponent<game::MapEditor>();
    // LoadSea has set a submarine as the player. Clearing it keeps rebuilds out of the editing
    // tests, and a test that wants one must set it again.
    generator->Player = nullptr;  // an editor scene has no submarine
    Frames(1);
  }
  // A press of BUTTON at the world point AT, as the drag surface passes it on.
  void Press(eng::Vec2 at, eng::PointerButton button = eng::PointerButton::Left) {
    // The world point is turned into a screen point so that the press takes the same way through
    // the camera as a real one.
    const eng::Vec3 screen = eng::Camera::main()->WorldToScreenPoint({at.x, at.y, 0});
    const int id = button == eng::PointerButton::Right ? eng::PointerEventData::kMouseRight : eng::PointerEventData::kMouseLeft;
    eng::EventSystem::Get().PointerDown(id, screen.xy(), button);
    Frames(1);
    // MouseDown is given no position, so the pointer has to be down, with a frame run, before the
    // call. The release comes after it for the same reason.
    editor->MouseDown();
    eng::EventSystem::Get().PointerUp(id, screen.xy());
    Frames(1);
  }
  // Returns the raw text of the saved table, so that a test can search it for field names that
  // must be absent.
  std::string Saved() {
    std::ifstream in(dir_.path() / "data/cells.json");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  game::MapEditor* editor = nullptr;
};

TEST_F(MapEditorTest, AClickAddsTheChosenTemplateToTheClickedCell) {
  LoadEditor();
  Press({23, -7});
  EXPECT_TRUE(Table().gameCell.empty()) << "no template chosen: the press only anchors a drag";
  editor->SetCurr(0);
  Press({23, -7});
  ASSERT_EQ(Table().gameCell.size(), 1u);
  game::CellGameArea& cell = CellAt(0);
  EXPECT_EQ(cell.ID, 1'250'2'50);
  EXPECT_EQ(cell.Coordinate, (eng::Vec2{25, -5}));
  // The index counts columns to the right and rows downwards from the origin: x from 20 to 30 is
  // column 2, y from -10 to 0 is row 0.
  EXPECT_EQ(cell.position, (std::array<int, 2>{2, 0}));
  ASSERT_EQ(cell.monster.size(), 1u);
  // The click went to the screen and back, so its position is compared with a tolerance.
  EXPECT_NEAR(cell.monster[0].position.x, 23, 0.05);
  EXPECT_NEAR(cell.monster[0].position.y, -7, 0.05);
  EXPECT_EQ(cell.monster[0].name, "Thing_0");
  editor->SetCurr(1);
  Press({27, -3});
  ASSERT_EQ(Table().gameCell.size(), 1u) << "the same cell";
  EXPECT_EQ(CellAt(0).monster.size(), 2u);
  EXPECT_EQ(CellAt(0).NumberMonster, 2);
  // The number in the name is the object's place in its cell, not a count per template, hence
  // Bare_1 after Thing_0.
  EXPECT_EQ(CellAt(0).monster[1].name, "Bare_1");
  Press({-3, -45});
  ASSERT_EQ(Table().gameCell.size(), 2u);
  EXPECT_EQ(Table().FirstWithId(2'50'2'450), 1) << "the index knows the new cell";
}

TEST_F(MapEditorTest, AClickOnAGridLineGoesToTheCellRightOfItOrBelowIt) {
  struct Case {
    eng::Vec2 at;
    eng::Vec2 centre;
    std::array<int, 2> index;
  };
  // The line x = 20 belongs to the cell from 20 to 30, and the line y = -10 to the row from -20 to
  // -10. The point (20, -10), a corner of four cells, therefore gets the centre (25, -15).
  const Case cases[] = {
      {{20, -7}, {25, -5}, {2, 0}}, {{23, -10}, {25, -15}, {2, 1}}, {{20, -10}, {25, -15}, {2, 1}},
      {{0, 0}, {5, -5}, {0, 0}},    {{-10, -3}, {-5, -5}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click at (" << c.at.x << ", " << c.at.y << ")");
    LoadEditor();
    // AddAt takes the world point as it is. A trip through the screen could shift the point off
    // the line and into either neighbour.
    editor->AddAt(c.at, 0);
    ASSERT_EQ(Table().gameCell.size(), 1u);
    EXPECT_EQ(CellAt(0).Coordinate, c.centre);
    EXPECT_EQ(CellAt(0).ID, game::cell_grid::ProbeId(c.centre));
    EXPECT_EQ(CellAt(0).position, c.index);
    EXPECT_EQ(CellAt(0).monster[0].position, c.at) << "the object stands where the click was";
    editor->AddAt({c.centre.x + 1, c.centre.y + 1}, 1);
    ASSERT_EQ(Table().gameCell.size(), 1u) << "a click inside that cell finds it";
    EXPECT_EQ(CellAt(0).monster.size(), 2u);
    // Each call takes one object and the cell holds two. The second call also empties the cell,
    // which removes it from the table.
    editor->RemoveAt(c.at);
    editor->RemoveAt(c.at);
    EXPECT_TRUE(Table().gameCell.empty()) << "the eraser on the line takes from the same cell";
  }
}

// The comparison goes one way: a template in the shipped sea must be offered, but the editor may
// offer more than the sea uses.
TEST_F(MapEditorTest, TheShippedEditorPlacesEveryKindOfObjectTheShippedSeaHolds) {
  auto read = [](const std::string& file) {
    std::ifstream in(Shipped(file));
    return eng::Json::parse(in);
  };
  const eng::Json scene = read("scenes/MapEditor.json");
  std::set<std::string> offered;
  for (const eng::Json& o : scene["objects"])
    for (const eng::Json& c : o.value("components", eng::Json::array()))
      if (c["type"] == "MapEditor")
        for (const eng::Json& t : c["Monster"]) offered.insert(t.get<std::string>());
  ASSERT_FALSE(offered.empty());
  std::set<std::string> placed;
  const eng::Json table = read("data/world/cell_table.json");
  // An object without a Chamber field counts as -1, which means it is linked to no story step.
  for (const eng::Json& cell : table["gameCell"])
    for (const eng::Json& o : cell["monster"])
      // The story's own objects come with their steps, which the editor does not set.
      if (!o.value("StoryObject", false) && o.value("Chamber", -1) < 0) placed.insert(o["Monster"].get<std::string>());
  for (const std::string& t : placed) EXPECT_TRUE(offered.count(t)) << t << " is in the sea but not in the editor";
}

TEST_F(MapEditorTest, ARightClickOrTheEraserTakesTheCellsLastObject) {
  LoadEditor();
  editor->SetCurr(0);
  Press({23, -7});
  Press({24, -8});
  Press({45, -5});
  // The right click removes one of the cell's two objects although the chosen template is still
  // set.
  Press({26, -6}, eng::PointerButton::Right);
  ASSERT_EQ(CellAt(0).monster.size(), 1u);
  editor->SetEraser();
  Press({21, -2});
  EXPECT_EQ(Table().gameCell.size(), 1u) << "the emptied cell left the table";
  EXPECT_EQ(Table().FirstWithId(1'250'2'50), -1);
  // Removing the cell at index 0 moves the one at (45, -5) from 1 to 0, and the lookup by ID has
  // to follow.
  EXPECT_EQ(Table().FirstWithId(game::cell_grid::ProbeId({45, -5})), 0);
  Press({80, -80});
  EXPECT_EQ(Table().gameCell.size(), 1u) << "nothing there to remove";
}

TEST_F(MapEditorTest, SaveWritesTheTableThatLoadsBackTheSame) {
  LoadEditor(
      {Cell({5, -5}, {Obj(kThing, {4, -4}, R"({"Regenerateble": true})"_json)}, R"({"HaveStoryObject": true})"_json)});
  editor->SetCurr(1);
  Press({33, -17});
  // Both run-time fields get values other than those they start with, so that a leak into the file
  // or the reloaded table would show.
  CellAt(0).CanShowStoryObject = true;
  CellAt(0).monster[0].CountRegenerate = 4;
  const eng::TypeInfo& type = *eng::TypeRegistry::Of<game::GameCell>();
  const eng::Json before = eng::TypeRegistry::WriteData(type, &Table());
  ASSERT_TRUE(editor->SaveTable());
  // No file with the .saving ending may be left beside the table after a successful save.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data/cells.json.saving"));
  EXPECT_EQ(Saved().find("CanShowStoryObject"), std::string::npos) << "run-time fields stay out";
  EXPECT_EQ(Saved().find("CountRegenerate"), std::string::npos);
  engine().NewEmptyScene();
  // Without this the load could hand back the table still in memory, and the comparison would say
  // nothing about the file.
  Forget();
  auto* again = eng::Assets::Load<game::GameCell>("data/cells.json");
  EXPECT_EQ(eng::TypeRegistry::WriteData(type, again), before);
  EXPECT_FALSE(again->gameCell[0].CanShowStoryObject);
  EXPECT_EQ(again->gameCell[1].monster[0].Monster.path, kBare);
}

TEST_F(MapEditorTest, TheShippedTableSurvivesASave) {
  CopyAsset("data/world/cell_table.json");
  // The table names templates, and a load is refused when one of them does not exist. The folders
  // they draw on are therefore copied before the table is loaded.
  CopyAsset("templates");
  CopyAsset("art");
  CopyAsset("data/animators");
  CopyAsset("data/items");
  CopyAsset("sound");
  const eng::TypeInfo& type = *eng::TypeRegistry::Of<game::GameCell>();
  auto* shipped = eng::Assets::Load<game::GameCell>("data/world/cell_table.json");
  const eng::Json before = eng::TypeRegistry::WriteData(type, shipped);
  engine().NewEmptyScene();
  auto* g = scene().CreateObject("World")->AddComponent<game::Generator>();
  // The reference holds the path beside the pointer, and the reload below reads from that same
  // path.
  g->W_GameCell = {shipped, "data/world/cell_table.json"};
  auto* e = scene().CreateObject("Editor")->AddComponent<game::MapEditor>();
  e->generator = g;
  ASSERT_TRUE(e->SaveTable());
  engine().NewEmptyScene();
  Forget();
  EXPECT_EQ(eng::TypeRegistry::WriteData(type, eng::Assets::Load<game::GameCell>("data/world/cell_table.json")),
            before);
}

TEST_F(MapEditorTest, ClearingTheTableLeavesTheSeaEmpty) {
  LoadEditor({Cell({5, -5}, {Obj(kThing, {4, -4})})});
  editor->ClearAllMassive();
  EXPECT_TRUE(Table().gameCell.empty());
  // The submarine is made the player again so that moving it triggers a rebuild. With the old
  // table this would have made a Thing.
  generator->Player = sub->transform();
  MoveSub({5, -5});
  EXPECT_TRUE(Made().empty());
}

TEST_F(MapEditorTest, TheWheelZoomsWithoutBoundsAndADragPansAgainstThePointer) {
  LoadEditor();
  auto* cam = scene().Find("EditorCamera")->GetComponent<eng::VirtualCamera>();
  // Each notch takes 0.5 off the size, so 42 of them lead from 20 to -1.
  for (int i = 0; i < 42; ++i) {
    eng::EventSystem::Get().Scroll({0, 1});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(cam->orthographicSize, -1) << "zooming in past 0 is not prevented";
  eng::EventSystem::Get().Scroll({0, -1});
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, -0.5f);

  // The size is negative after the zoom part, so it is put back before points are converted
  // through the camera.
  cam->orthographicSize = 20;
  Frames(1);
  // No template is chosen in this test, so the press adds nothing to the table and merely sets the
  // anchor.
  Press({25, -10});  // the anchor: 5 m right of the camera
  const eng::Vec3 before = cam->transform()->position();
  // The new point lies 2 units right of the anchor at the same height, so the camera must move
  // left and keep its y.
  const eng::Vec3 screen = eng::Camera::main()->WorldToScreenPoint({27, -10, 0});
  eng::EventSystem::Get().PointerDown(eng::PointerEventData::kMouseLeft, screen.xy());
  Frames(1);
  editor->Drag();
  EXPECT_LT(cam->transform()->position().x, before.x) << "the pointer moved right: the camera moves left";
  EXPECT_FLOAT_EQ(cam->transform()->position().y, before.y);
}

}  // namespace
