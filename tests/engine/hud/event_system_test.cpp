/*
 * Drives the HUD's pointer handling from raw input to component hooks. Tests queue input with
 * PointerDown, PointerMove and PointerUp, or with SDL events, and Frames then dispatches it.
 * Components on test boxes write the hooks they receive into one shared journal, whose exact order
 * is compared. Coordinates have their origin at the lower left with y up, on a screen of 800 by
 * 600. The journal outlives a test, so the fixture clears it, and tests clear it again between
 * steps.
 */
#include "engine/hud/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hud/button.h"
#include "engine/hud/hud_tree.h"
#include "hud/hud_fixture.h"

using namespace eng;

namespace {

// A reference to the shared list, so clearing it here and through HookJournal has the same effect.
std::vector<std::string>& journal = HookJournal::Lines();

// Every hook, written down.
class Everything : public Component {
 public:
  std::string label;
  PointerEventData last;
  // Adds a line such as "C.enter" to the journal and keeps a copy of the event data, as the
  // reference is only good for the call.
  void Note(const char* hook, const PointerEventData& e) {
    journal.push_back(label + "." + hook);
    last = e;
  }
  void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnDrop(const PointerEventData& e) override { Note("drop", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

// A press-and-click element that cannot be dragged.
class Clickable : public Component {
 public:
  std::string label;
  void OnPointerDown(const PointerEventData&) override { journal.push_back(label + ".down"); }
  void OnPointerUp(const PointerEventData&) override { journal.push_back(label + ".up"); }
  void OnPointerClick(const PointerEventData&) override { journal.push_back(label + ".click"); }
};

// A dragged item as the inventory makes one: it stops blocking the pointer while it
// is dragged, follows the pointer, and reports the drop target it was given.
class DraggedItem : public Component {
 public:
  Vec2 moved;
  Ref<GameObject> droppedOn;
  void OnBeginDrag(const PointerEventData& e) override {
    journal.push_back("item.begin");
    // Forgets the target of an earlier drag; otherwise a later release over nothing would still
    // report the old grid.
    droppedOn = nullptr;
    // The item follows the pointer and so lies under it. If it went on blocking, the search for a
    // drop target would find the item and not the cell beneath.
    GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(const PointerEventData& e) override {
    journal.push_back("item.drag");
    moved += e.delta;
    GetComponent<RectTransform>()->anchoredPosition += e.delta;
  }
  void OnEndDrag(const PointerEventData& e) override {
    // Reads what DropZone::OnDrop stored, which works only because the drop is delivered before
    // the end of the drag.
    journal.push_back(std::string("item.end") + (droppedOn ? " after drop on " + droppedOn->name : ""));
    // Without this the item could not be pressed a second time.
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
  }
};

// The receiving half of a drop: it finds the dragged object through the event data and leaves its
// own object there for OnEndDrag to read.
class DropZone : public Component {
 public:
  void OnDrop(const PointerEventData& e) override {
    journal.push_back(name() + ".drop");
    GameObject* dragged = e.pointerDrag.Get();
    // ASSERT returns from the hook at once, so the next line never dereferences null.
    ASSERT_NE(dragged, nullptr);
    dragged->GetComponent<DraggedItem>()->droppedOn = gameObject();
  }
};

// Adds a component of a type that has a public label, sets it and returns the component.
template <class T>
T* With(GameObject* o, const std::string& label) {
  T* t = o->AddComponent<T>();
  t->label = label;
  return t;
}

class Events : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The journal is global, so lines from the test before would otherwise spoil the first
    // comparison.
    HookJournal::Clear();
    canvas = AddCanvas();
  }
  GameObject* canvas = nullptr;
};

TEST_F(Events, ClickNeedsTheDownAndTheUpOnTheSameElement) {
  With<Clickable>(AddBox("A", canvas, {0, 0, 100, 100}), "A");
  With<Clickable>(AddBox("B", canvas, {200, 0, 100, 100}), "B");

  Tap(0, {50, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"A.down", "A.up", "A.click"}));

  journal.clear();
  // A move to another element does not move the press: the up still goes to A, where the down
  // went, and B gets nothing.
  events().PointerDown(0, {50, 50});
  events().PointerMove(0, {250, 50});
  events().PointerUp(0, {250, 50});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.down", "A.up"})) << "released over B: no click anywhere";

  journal.clear();
  events().PointerDown(0, {50, 50});
  Frames(1);
  // Clickable overrides none of the drag hooks, so even about 32 units of movement leave the press
  // a click.
  events().PointerMove(0, {80, 60});  // further than the drag threshold, but A cannot be dragged
  Frames(1);
  events().PointerUp(0, {80, 60});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.down", "A.up", "A.click"}));

  journal.clear();
  Tap(0, {150, 50});
  EXPECT_TRUE(journal.empty()) << "nothing under the pointer";
}

// A drop needs two components to cooperate: the zone marks the item, then the item reports the
// mark. Grid is created before Item, so the item is drawn on top and has to let the pointer
// through.
TEST_F(Events, DragDropsOnTheTargetBeforeItEndsOnTheSource) {
  GameObject* grid = AddBox("Grid", canvas, {300, 0, 200, 200});
  grid->AddComponent<DropZone>();
  AddBox("Cell", grid, {0, 0, 50, 50});  // the drop reaches the grid through its cell
  GameObject* item = AddBox("Item", canvas, {0, 0, 50, 50});
  item->AddComponent<CanvasGroup>();
  auto* dragged = item->AddComponent<DraggedItem>();

  events().PointerDown(0, {25, 25});
  Frames(1);
  // Moves 5 units, which is still within the threshold.
  events().PointerMove(0, {30, 25});
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{}) << "within the drag threshold nothing is dragged";
  // Ten moves, from 60 to 330 in steps of 30, one per frame, and so ten drag hooks.
  for (float x = 60; x <= 330; x += 30) {
    events().PointerMove(0, {x, 25});
    Frames(1);
  }
  events().PointerUp(0, {330, 25});
  Frames(1);
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal.front(), "item.begin");
  EXPECT_EQ(journal[journal.size() - 2], "Grid.drop");
  EXPECT_EQ(journal.back(), "item.end after drop on Grid");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "item.drag"), 10);
  // The 5 units before the drag began are not included: the way counts from 30, and 330 - 30 =
  // 300.
  EXPECT_EQ(dragged->moved, (Vec2{300, 0})) << "the deltas add up to the way from the first drag movement";
  EXPECT_TRUE(item->GetComponent<CanvasGroup>()->blocksRaycasts);

  journal.clear();
  // The item now covers x 300 to 350, so this press finds it only because it moved and blocks the
  // pointer again.
  events().PointerDown(0, {325, 10});
  // Grid ends at y = 200 and the upper edge is outside, so this point hits nothing. Down, move and
  // up all fall in one frame and must still be handled in order.
  events().PointerMove(0, {325, 200});
  events().PointerUp(0, {325, 200});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"item.begin", "item.drag", "item.end"}))
      << "released over nothing: no drop";
}

// Being over a child counts as being over its parent too. Enter and exit run from the inner
// element to the outer one.
TEST_F(Events, EnterAndExitFollowThePointerThroughNestedElements) {
  GameObject* panel = AddBox("Panel", canvas, {0, 0, 200, 200});
  With<Everything>(panel, "P");
  With<Everything>(AddBox("Child", panel, {0, 0, 50, 50}), "C");

  events().PointerMove(PointerEventData::kMouseLeft, {25, 25});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"C.enter", "P.enter"}));
  journal.clear();
  // Outside the child but inside the 200 by 200 panel, so only the child is left.
  events().PointerMove(PointerEventData::kMouseLeft, {150, 150});
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"C.exit"}) << "still over the panel";
  journal.clear();
  Frames(3);
  EXPECT_TRUE(journal.empty()) << "a resting pointer sends nothing";
  panel->SetActive(false);
  // The frame with the panel hidden lets the event system notice that it is gone; later the panel
  // must not get an exit for a hover that has already ended.
  Frames(1);
  panel->SetActive(true);
  journal.clear();
  events().PointerMove(PointerEventData::kMouseLeft, {700, 500});
  Frames(1);
  EXPECT_TRUE(journal.empty()) << "the pointer left the panel while it was hidden";

  journal.clear();
  // Uses a pointer that has no hover before its touch, unlike the mouse above.
  events().PointerDown(3, {25, 25});
  events().PointerUp(3, {25, 25});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"C.enter", "P.enter", "C.down", "C.up", "C.click", "C.exit", "P.exit"}))
      << "a finger enters with its touch and leaves when lifted";
}

// The label takes the hit but handles nothing, so its parent button gets the press. The icon lies
// deeper and handles the press itself, so the button hears nothing of it.
TEST_F(Events, PressAndClickBubbleToTheNearestHandler) {
  GameObject* button = AddBox("Button", canvas, {0, 0, 200, 100});
  With<Clickable>(button, "Button");
  GameObject* label = AddBox("Label", button, {10, 10, 100, 50});  // a raycast target with no handler
  GameObject* icon = AddBox("Icon", label, {0, 0, 20, 20});
  With<Everything>(icon, "Icon");

  // Inside the label, which spans 10 to 110 by 10 to 60, but outside the icon, which ends at 30.
  Tap(0, {50, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"Button.down", "Button.up", "Button.click"}));
  journal.clear();
  Tap(0, {15, 15});
  EXPECT_EQ(journal, (std::vector<std::string>{"Icon.enter", "Icon.down", "Icon.up", "Icon.click", "Icon.exit"}))
      << "a handler of its own keeps the event";
}

TEST_F(Events, TwoPointersWorkAtOnce) {
  GameObject* stickObject = AddBox("Stick", canvas, {0, 0, 200, 200});
  Joystick* stick = stickObject->AddComponent<Joystick>();
  auto* fire = AddBox("Fire", canvas, {600, 0, 200, 200})->AddComponent<Button>();
  int clicks = 0;
  // Sits on the same object as the Button, so one press must reach both components. A local struct
  // cannot use the test's variables, hence the pointer to the count.
  struct Counter : Component {
    int* clicks = nullptr;
    void OnPointerClick(const PointerEventData&) override { ++*clicks; }
  };
  fire->gameObject()->AddComponent<Counter>()->clicks = &clicks;

  events().PointerDown(0, {100, 100});
  // The stick's centre is at (100, 100) and its edge 100 away, so this is a full push to the
  // right.
  events().PointerMove(0, {200, 100});
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
  events().PointerDown(1, {700, 100});
  Frames(1);
  EXPECT_TRUE(fire->IsPressed());
  // Half the way up, 50 of 100, sent in the same frame as the other finger's release.
  events().PointerMove(0, {100, 150});
  events().PointerUp(1, {700, 100});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(fire->IsPressed());
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f) << "the thumb kept steering while the other finger fired";
  events().PointerUp(0, {100, 150});
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, CanvasGroupThatDoesNotBlockLetsThePointerThrough) {
  With<Clickable>(AddBox("Below", canvas, {0, 0, 200, 200}), "Below");
  GameObject* above = AddBox("Above", canvas, {0, 0, 200, 200});
  With<Clickable>(above, "Above");
  GameObject* aboveChild = AddBox("AboveChild", above, {0, 0, 50, 50});
  With<Clickable>(aboveChild, "AboveChild");

  Tap(0, {25, 25});
  EXPECT_EQ(journal, (std::vector<std::string>{"AboveChild.down", "AboveChild.up", "AboveChild.click"}));
  // The group sits on the parent, while the topmost hit so far was the child: both have to stop
  // blocking.
  auto* group = above->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  journal.clear();
  Tap(0, {25, 25});
  EXPECT_EQ(journal, (std::vector<std::string>{"Below.down", "Below.up", "Below.click"})) << "the whole subtree lets go";
  EXPECT_TRUE(events().IsPointerOverHUD(Vec2{25, 25})) << "what lies below still counts";
  group->SetEnabled(false);
  journal.clear();
  // (100, 100) lies outside the child, so Above itself receives the tap.
  Tap(0, {100, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{"Above.down", "Above.up", "Above.click"})) << "a disabled group has no say";
}

// One box for each reason not to count: raycasts turned off, no graphic, inactive, image disabled,
// no canvas. Only the plain panel remains.
TEST_F(Events, PointerOverHudSeesOnlyRaycastTargets) {
  GameObject* panel = AddBox("Panel", canvas, {0, 0, 100, 100});
  GameObject* ghost = AddBox("Ghost", canvas, {200, 0, 100, 100});
  ghost->GetComponent<Image>()->raycastTarget = false;
  AddBox("Frame", canvas, {400, 0, 100, 100}, false);  // a rectangle without a graphic
  GameObject* hidden = AddBox("Hidden", canvas, {600, 0, 100, 100});
  hidden->SetActive(false);
  GameObject* off = AddBox("Off", canvas, {0, 200, 100, 100});
  off->GetComponent<Image>()->SetEnabled(false);
  GameObject* loose = AddBox("Loose", nullptr, {200, 200, 100, 100});  // under no canvas

  struct Case {
    Vec2 at;
    bool over;
  };
  // Lower and left edges belong to a rectangle, upper and right ones do not: (0, 0) is over the
  // panel and (100, 50) is not.
  for (const Case& c : {Case{{50, 50}, true}, Case{{0, 0}, true}, Case{{100, 50}, false}, Case{{250, 50}, false},
                        Case{{450, 50}, false}, Case{{650, 50}, false}, Case{{50, 250}, false},
                        Case{{250, 250}, false}, Case{{-1, 50}, false}})
    EXPECT_EQ(events().IsPointerOverHUD(c.at), c.over) << c.at.x << ", " << c.at.y;

  EXPECT_EQ(RaycastHud({50, 50}), panel);
  // Activating the box is enough for it to be found, with no frame in between.
  hidden->SetActive(true);
  EXPECT_EQ(RaycastHud({650, 50}), hidden);
  (void)loose;
}

TEST_F(Events, TopmostIsTheLaterSiblingAndTheHigherCanvas) {
  GameObject* first = AddBox("First", canvas, {0, 0, 100, 100});
  GameObject* second = AddBox("Second", canvas, {50, 0, 100, 100});
  // x = 75 lies in the overlap of the two boxes, which runs from 50 to 100.
  EXPECT_EQ(RaycastHud({75, 50}), second);
  first->transform()->SetAsLastSibling();
  EXPECT_EQ(RaycastHud({75, 50}), first);

  GameObject* overlay = AddCanvas("Overlay", 5);
  GameObject* low = AddCanvas("Low", -1);
  GameObject* top = AddBox("Top", overlay, {0, 0, 100, 100});
  AddBox("Bottom", low, {0, 0, 800, 600});
  EXPECT_EQ(RaycastHud({25, 50}), top);
  // Changing the order at run time takes effect on the next raycast. Top now falls below First,
  // although its canvas was created later.
  overlay->GetComponent<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(RaycastHud({25, 50}), first);
  // Only the large box on the low canvas reaches this point.
  EXPECT_EQ(RaycastHud({400, 400})->name, "Bottom");
}

TEST_F(Events, DeviceEventsBecomePointerInput) {
  With<Clickable>(AddBox("Corner", canvas, {0, 500, 100, 100}), "Corner");
  With<Clickable>(AddBox("Right", canvas, {700, 0, 100, 100}), "Right");

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 10;  // near the top of the window: y up makes it 590
  EXPECT_TRUE(events().HandleEvent(e));
  e.type = SDL_MOUSEBUTTONUP;
  EXPECT_TRUE(events().HandleEvent(e));
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Corner.down", "Corner.up", "Corner.click"}));
  EXPECT_EQ(events().PointerPosition(PointerEventData::kMouseLeft), (Vec2{10, 590}));

  journal.clear();
  // SDL also reports touches as mouse events under this id. Handling both would press twice for
  // one touch.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(events().HandleEvent(e)) << "mice made from touches are ignored";

  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 7;
  f.tfinger.fingerId = 42;
  // Finger coordinates are fractions of the window with y down: 0.9375 × 800 = 750, and (1 -
  // 0.9375) × 600 = 37.5.
  f.tfinger.x = 0.9375f;
  f.tfinger.y = 0.9375f;
  EXPECT_TRUE(events().HandleEvent(f));
  SDL_Event g = f;
  g.tfinger.fingerId = 43;
  // The second finger lands at x = 400, between the boxes, so only the first one writes to the
  // journal.
  g.tfinger.x = 0.5f;
  EXPECT_TRUE(events().HandleEvent(g));
  Frames(1);
  // The device's finger ids 42 and 43 become pointers 0 and 1 in the order of touching.
  EXPECT_TRUE(events().IsPointerHeld(0));
  EXPECT_TRUE(events().IsPointerHeld(1));
  EXPECT_EQ(events().PointerPosition(0), (Vec2{750, 37.5f}));
  f.type = SDL_FINGERUP;
  EXPECT_TRUE(events().HandleEvent(f));
  g.type = SDL_FINGERUP;
  EXPECT_TRUE(events().HandleEvent(g));
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Right.down", "Right.up", "Right.click"}));
  EXPECT_FALSE(events().IsPointerHeld(0));
  EXPECT_FALSE(events().PointerPosition(0)) << "a lifted finger is gone";

  SDL_Event m{};
  m.type = SDL_FINGERMOTION;
  m.tfinger.fingerId = 99;
  EXPECT_FALSE(events().HandleEvent(m)) << "a finger that never went down";
}

// The pressed and released flags and the scroll delta last for one frame, while the held state and
// the position persist. Input sent between two frames is seen after the next one.
TEST_F(Events, PollingSeesThePrimaryPointerByFrame) {
  events().PointerDown(PointerEventData::kMouseLeft, {10, 20});
  Frames(1);
  EXPECT_TRUE(events().PrimaryPressedThisFrame());
  EXPECT_TRUE(events().PrimaryHeld());
  EXPECT_EQ(events().PrimaryPosition(), (Vec2{10, 20}));
  events().PointerMove(PointerEventData::kMouseLeft, {30, 40});
  events().Scroll({0, 2});
  Frames(1);
  EXPECT_FALSE(events().PrimaryPressedThisFrame());
  EXPECT_EQ(events().PrimaryPosition(), (Vec2{30, 40}));
  EXPECT_EQ(events().scrollDelta(), (Vec2{0, 2}));
  events().PointerUp(PointerEventData::kMouseLeft, {30, 40});
  Frames(1);
  EXPECT_TRUE(events().PrimaryReleasedThisFrame());
  EXPECT_FALSE(events().PrimaryHeld());
  EXPECT_EQ(events().scrollDelta(), (Vec2{}));
  Frames(1);
  EXPECT_FALSE(events().PrimaryReleasedThisFrame());
}

TEST_F(Events, WorldObjectsGetThePointerWhereTheHudHasNothing) {
  AddBox("Panel", canvas, {0, 0, 100, 100});
  GameObject* building = scene().CreateObject("Warehouse");
  With<Clickable>(building, "Warehouse");
  // The picker would return the building at x = 75 as well, so the first tap proves that the HUD
  // is asked first.
  events().SetWorldPicker([&](Vec2 p) { return p.x > 50 ? building : nullptr; });
  Tap(0, {75, 50});
  EXPECT_TRUE(journal.empty()) << "the HUD is in front";
  Tap(0, {300, 300});
  EXPECT_EQ(journal, (std::vector<std::string>{"Warehouse.down", "Warehouse.up", "Warehouse.click"}));
  // A hit on a world object does not count as being over the HUD.
  EXPECT_FALSE(events().IsPointerOverHUD(Vec2{300, 300}));
}

TEST_F(Events, HandlersMayDestroyAndHideWhatTheyAreTold) {
  GameObject* item = AddBox("Item", canvas, {0, 0, 100, 100});
  struct Vanishing : Component {
    void OnPointerDown(const PointerEventData&) override { gameObject()->SetActive(false); }
    void OnPointerUp(const PointerEventData&) override { journal.push_back("up while hidden"); }
    // Empty, but overriding it makes the object take part in dragging, so the move below also
    // tests a drag on a hidden object.
    void OnBeginDrag(const PointerEventData&) override {}
  };
  item->AddComponent<Vanishing>();
  // The down hides the item, so the move and the up queued in the same frame already find it
  // inactive.
  events().PointerDown(0, {50, 50});
  events().PointerMove(0, {90, 90});
  events().PointerUp(0, {90, 90});
  Frames(1);
  EXPECT_TRUE(journal.empty()) << "hooks go only to active, enabled components";
  item->SetActive(true);
  events().PointerDown(0, {50, 50});
  Frames(1);
  Destroy(item);
  // Runs a frame while the pointer is still held, so the destroyed object is gone before the
  // release arrives.
  Frames(1);
  events().PointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(scene().Find("Item"), nullptr) << "a press whose object is gone ends quietly";
}

}  // namespace
