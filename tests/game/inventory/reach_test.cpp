/*
 * Steps a dive frame by frame and checks how world items near the submarine get from the sea into
 * the bag. Each test builds its scene with LoadWithItems, moves the submarine, presses a control
 * or calls Execute, then compares three views of the same state: the submarine's WhatToCollect
 * list, the index and marker object of each item, and the items of the main grid. The input
 * devices are shared by the whole process, so the fixture resets them on both sides of a test.
 */
#include <gtest/gtest.h>

#include "engine/input/input_actions.h"
#include "engine/input/input_control.h"
#include "engine/input/input_devices.h"
#include "engine/core/time.h"
#include "game/core/button_menu.h"
#include "game/inventory/collectable.h"
#include "game/inventory/items_marker.h"
#include "game/inventory/tetris_slot.h"
#include "submarine/submarine_fixture.h"

namespace {

// The dive of SubmarineTest with an empty main grid of 4 × 3 and world items around the
// submarine at (0, -5): a barrel "A" at (2.6, -5) and an ammunition box "B" at (-2.6, -5),
// both within reach of its hull, and a barrel "Far" out of reach.
class ReachTest : public SubmarineTest {
 protected:
  void SetUp() override {
    SubmarineTest::SetUp();
    for (const char* part : {"templates/items", "templates/weapons", "art/items"}) CopyAsset(part);
    Forget();
    // The reset comes before the update so that the input system takes in the released state, and
    // a key held by an earlier test cannot act in this one.
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
  }
  void TearDown() override {
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
    SubmarineTest::TearDown();
  }
  // The extra objects go between the inventory and the world items; both an array and a single
  // object are accepted, as the pause test passes one object. SetUp must have copied the item
  // templates first, because the scene names them.
  void LoadWithItems(const scene_json::Json& extra = scene_json::Json::array()) {
    LoadDive(scene_json::Objects({Inventory({}), extra, R"([
      {"template": "templates/items/fuel.json", "name": "A", "position": [2.6, -5]},
      {"template": "templates/items/bullet.json", "name": "B", "position": [-2.6, -5]},
      {"template": "templates/items/fuel.json", "name": "Far", "position": [12, -5]}])"_json}));
    Step(2);
  }
  // Null means that the object is gone or has no collectable, which is how the tests tell that an
  // item was taken.
  game::collectable* Item(const char* name) {
    eng::GameObject* o = scene().Find(name);
    return o ? o->GetComponent<game::collectable>() : nullptr;
  }
  // The item must still be in the scene, since the result of Item is dereferenced unchecked; an
  // item that is not listed has index -1.
  int Index(const char* name) { return game::ItemsMarker::Of(*Item(name))->ImInCollection; }
  bool MarkerShown(const char* name) { return scene().Find(std::string(name) + "/Reach/Marker") != nullptr; }
  // The raw pointers are a snapshot: they dangle once an item is taken, so call this again after a
  // step that may take one.
  std::vector<game::collectable*> Listed() {
    std::vector<game::collectable*> out;
    for (const auto& r : Sub()->WhatToCollect) out.push_back(r.Get());
    return out;
  }
  game::TetrisSlot* Bag() { return scene().Find("Canvas/Main")->GetComponent<game::TetrisSlot>(); }
};

TEST_F(ReachTest, ItemsWithinReachAreListedAndRenumberedAsTheyLeave) {
  LoadWithItems();
  ASSERT_EQ(Listed().size(), 2u);
  EXPECT_TRUE(MarkerShown("A"));
  EXPECT_TRUE(MarkerShown("B"));
  EXPECT_FALSE(MarkerShown("Far"));
  EXPECT_EQ(Index("Far"), -1);
  // Which of the two items is listed first is not assumed; the rest of the test works from
  // whichever it is.
  game::collectable* first = Listed()[0];
  game::collectable* second = Listed()[1];
  EXPECT_EQ(game::ItemsMarker::Of(*first)->ImInCollection, 0);
  EXPECT_EQ(game::ItemsMarker::Of(*second)->ImInCollection, 1);

  // The submarine moves off the first: index 0 goes and the second becomes 0; then it
  // leaves the second too.
  const float side = first->transform()->position().x > 0 ? -1 : 1;
  // If the first is A at x = 2.6, side is -1 and the submarine goes to x = -1.5: 4.1 from A but
  // only 1.1 from B. If B is first, the same holds mirrored.
  Sub()->transform()->SetPosition({1.5f * side, -5, 0});
  Step(2);
  EXPECT_EQ(Listed(), std::vector<game::collectable*>{second});
  EXPECT_EQ(game::ItemsMarker::Of(*first)->ImInCollection, -1);
  EXPECT_FALSE(scene().Find(first->name() + "/Reach/Marker"));
  EXPECT_EQ(game::ItemsMarker::Of(*second)->ImInCollection, 0);
  // Twenty units straight down puts both items out of reach at once.
  Sub()->transform()->SetPosition({0, -25, 0});
  Step(2);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(game::ItemsMarker::Of(*second)->ImInCollection, -1);
}

TEST_F(ReachTest, TheActActionOffersEveryListedItemOnceAndEmptiesTheList) {
  LoadWithItems();
  ASSERT_EQ(Listed().size(), 2u);
  // One press and release must take both items; the release gets a step of its own so that the key
  // counts as up afterwards.
  eng::InputDevices::Get().SetControl(*eng::InputControl::FromPath("<Keyboard>/numpad6"), true);
  Step();
  eng::InputDevices::Get().SetControl(*eng::InputControl::FromPath("<Keyboard>/numpad6"), false);
  Step();
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Item("A"), nullptr) << "taken, it left the sea";
  EXPECT_EQ(Item("B"), nullptr);
  EXPECT_NE(Item("Far"), nullptr);
  // The tags are counted because the order in the bag does not matter here; two entries with one
  // of each kind show that neither item was put in twice.
  std::vector<std::string> tags;
  for (game::TetrisItemSlot* p : Bag()->Items()) tags.push_back(p->gameObject()->tag);
  EXPECT_EQ(tags.size(), 2u);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "Fuel"), 1);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "Bullet"), 1);

  // Nothing within reach: the action does nothing.
  Sub()->Execute();
  EXPECT_EQ(Bag()->Items().size(), 2u);
}

// The pause (the pause button: the time flow stopped, the pause panel shown) holds the
// submarine's hands: neither the key nor the act button's gamepad button takes anything,
// and the items stay listed for when the dive goes on.
TEST_F(ReachTest, TheActActionTakesNothingWhileTheDiveIsPaused) {
  // SetUp does not copy the pause template, so it has to be there before the scene that names it
  // is loaded.
  CopyAsset("templates/hud");
  LoadWithItems(R"({"template": "templates/hud/pause.json"})"_json);
  game::ButtonMenu* menu = scene().FindObjectOfType<game::ButtonMenu>();
  ASSERT_NE(menu, nullptr);
  menu->B_GamePause();
  // Without the time flow stopped, the checks below would say nothing about the pause, so the test
  // ends here.
  ASSERT_EQ(eng::Time::timeScale, 0);
  for (const char* control : {"<Keyboard>/numpad6", "<Gamepad>/buttonEast"}) {
    eng::InputDevices::Get().SetControl(*eng::InputControl::FromPath(control), true);
    Step();
    eng::InputDevices::Get().SetControl(*eng::InputControl::FromPath(control), false);
    Step();
  }
  EXPECT_TRUE(Bag()->Items().empty());
  EXPECT_NE(Item("A"), nullptr);
  EXPECT_NE(Item("B"), nullptr);
  EXPECT_EQ(Listed().size(), 2u);

  menu->ResumeGame();
  // The submarine has not moved since the pause, so this fresh press can only take items that
  // stayed listed through it.
  eng::InputDevices::Get().SetControl(*eng::InputControl::FromPath("<Keyboard>/numpad6"), true);
  Step();
  EXPECT_EQ(Bag()->Items().size(), 2u);
  EXPECT_EQ(Item("A"), nullptr);
}

TEST_F(ReachTest, AnItemWithoutRoomStaysAndMustComeIntoReachAgain) {
  LoadWithItems();
  // Marks all 12 cells as taken without placing an item, so the bag has no room although Items()
  // is empty.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) Bag()->grid[size_t(x)][size_t(y)] = 1;
  int notices = 0;
  eng::EventBus::Subscribe("OnImportantNotification", [&](eng::GameEvent& e) {
    // The comparison adds 1 for the matching message and 0 for another, so the two refused items
    // make 2.
    notices += e.GetString("message") == "НЕТ МЕСТА В РЮКЗАКЕ";
  }, 100, Sub());
  Sub()->Execute();
  Step();
  EXPECT_EQ(notices, 2);
  EXPECT_NE(Item("A"), nullptr);
  EXPECT_NE(Item("B"), nullptr);
  EXPECT_TRUE(Listed().empty()) << "the list is emptied after the pass either way";
  EXPECT_TRUE(MarkerShown("A")) << "the marker stays while the submarine is there";
}

}  // namespace
