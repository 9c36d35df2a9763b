/*
 * Follows the submarine from the dive into the gate, through the wait and the slide to the dock,
 * into the base scene and out again. BaseTransition's static members carry the base and a
 * transition flag across scene loads, while the carried inventory asset holds the saved grids, so
 * the tests compare what was there before docking with what both hold later. SwimIn starts docking
 * through physics; after it, progress is counted in frames at 60 a second, so adding or removing a
 * frame in the long test shifts the later checks.
 */
#include "game/base/transition_to_base.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/instantiate.h"
#include "engine/hud/text.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/base/base_on_game_scene.h"
#include "game/hangar/show_sheep.h"
#include "game/inventory/start_inventary.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/submarine/player_control.h"
#include "hangar/shipped_scene_fixture.h"

using game::BaseTransition;
using game::TransitionToBase;

namespace {

class BaseTest : public ShippedSceneTest {
 protected:
  TransitionToBase* Gate() { return scene().FindObjectOfType<TransitionToBase>(); }
  // The submarine is reached through the reference ShowSheep holds, looked up again on every call
  // because scenes are replaced during a test.
  eng::GameObject* Sub() { return scene().FindObjectOfType<game::ShowSheep>()->sheep.Get(); }
  eng::Rigidbody2D* Body() { return Sub()->GetComponent<eng::Rigidbody2D>(); }
  static game::StartInventary* Carried() {
    // The tests read the saved grids straight from this asset, so Load has to give the same object
    // that docking filled.
    return eng::Assets::Load<game::StartInventary>("data/inventory_carried.json");
  }
  // Items of the dive's grid with TAG (the placed items under it), or -1 without one.
  int ItemsIn(const char* tag) {
    eng::GameObject* grid = scene().FindWithTag(tag);
    if (!grid) return -1;
    int n = 0;
    // Adds one for an entry that still refers to an item and nothing for a null one, so an empty
    // grid gives 0 while a missing grid gives -1.
    for (const auto& item : grid->GetComponent<game::TetrisSlot>()->itensInBag) n += item.Get() != nullptr;
    return n;
  }
  // Puts the submarine just right of the gate, swimming left into it, and runs frames
  // until the gate has taken it (at most a second).
  void SwimIn() {
    const eng::Vec3 gate = Gate()->transform()->position();
    // The gap of 1.5 units at 3 units a second takes about half a second, well within the 60
    // frames allowed.
    Body()->MovePosition({gate.x + 1.5f, gate.y});
    Body()->SetVelocity({-3, 0});
    for (int i = 0; i < 60 && !Gate()->enterHome(); ++i) Frames(1);
    ASSERT_TRUE(Gate()->enterHome()) << "the gate took the submarine";
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = scene().Find(name);
    // A missing object and one switched off by itself or by a parent both count as not shown.
    return o && o->activeInHierarchy();
  }
};

TEST_F(BaseTest, TheGatePointsLieBesideTheGateAndOnlyTheSubmarineStartsDocking) {
  Open("SampleScene");
  TransitionToBase* gate = Gate();
  ASSERT_NE(gate, nullptr);
  const eng::Vec3 parent = gate->transform()->parent()->position();
  const eng::Vec3 local = gate->transform()->localPosition();
  // The gate point is the parent's position plus the gate's local one, moved by (1, -0.5), with z
  // set to 0. A gate at local x 2 under a parent at x 10 would have its point at x 13 and its
  // dock, 5 units to the left, at x 8.
  EXPECT_EQ(gate->targetPoint(), (eng::Vec3(parent.x + local.x + 1, parent.y + local.y - 0.5f, 0)));
  EXPECT_EQ(gate->dockPoint(), gate->targetPoint() - eng::Vec3(5, 0, 0));

  for (const char* stranger : {"templates/creatures/little_fish1.json", "templates/weapons/torpedo.json"}) {
    // The stranger appears right on the gate, and the three frames give physics time to report the
    // contact. It is destroyed before the next one so that the two are judged apart.
    eng::GameObject* o = eng::InstantiatePath(stranger, gate->transform()->position());
    Frames(3);
    EXPECT_FALSE(gate->enterHome()) << stranger;
    EXPECT_FALSE(BaseTransition::transition) << stranger;
    eng::Destroy(o);
  }
  EXPECT_TRUE(Shown("HUD"));
}

TEST_F(BaseTest, DockingRestsThreeSecondsAtTheGateSlidesIntoTheDockAndSavesTheGrids) {
  Open("SampleScene");
  // Counted before docking, because these grids go away with the scene. The check that fuel is
  // above zero keeps the later comparisons from passing on an empty or missing grid.
  const int fuel = ItemsIn("FuelSlot"), ammo = ItemsIn("ArsenalSlot_1"), main = ItemsIn("PlayerInventory");
  ASSERT_GT(fuel, 0);
  SwimIn();
  EXPECT_TRUE(BaseTransition::transition);
  EXPECT_EQ(BaseTransition::_base.name, scene().FindObjectOfType<game::BaseOnGameScene>()->currBase.name);
  EXPECT_FALSE(Body()->simulated());
  EXPECT_EQ(Body()->velocity(), eng::Vec2(0, 0)) << "it swam in at 3 units a second and is held still";
  EXPECT_FALSE(Shown("HUD"));
  EXPECT_TRUE(Shown("BaseMode"));

  // 4 units a second: about 1.5 units to the gate point, then the rest.
  TransitionToBase* gate = Gate();
  const eng::Vec3 target = gate->targetPoint();
  // enterHome is true while the submarine moves to the gate point and turns false on arrival,
  // which ends the loop. The cap of 600 frames, ten seconds, stops it if the submarine does not
  // arrive.
  int frames = 0;
  while (gate->enterHome() && frames < 600) Frames(1), ++frames;
  EXPECT_LT((Sub()->transform()->position() - target).Length(), 0.001f);
  EXPECT_FALSE(Sub()->GetComponent<game::PlayerControl>()->CanRotate);
  EXPECT_NEAR(Sub()->transform()->localAngle(), gate->transform()->localAngle(), 1e-3);
  // 179 frames are one short of three seconds, so the submarine must still be resting; the single
  // frame after the checks completes the 180.
  Frames(179);
  EXPECT_FALSE(gate->enterHome()) << "still waiting for the gates";
  EXPECT_LT((Sub()->transform()->position() - target).Length(), 0.001f);
  Frames(1);
  // enterHome turns true a second time for the slide to the dock, and gatesOpen tells this leg
  // from the first.
  EXPECT_TRUE(gate->enterHome() && gate->gatesOpen()) << "3 s later the gates are open";

  // 5 units at 4 units a second: 1.25 s to the dock, then the base scene.
  Frames(74);
  EXPECT_EQ(scene().name(), "SampleScene");
  // 74 frames at 4 units a second are 4.93 units, past 4.9 but short of 5, so the dive scene is
  // still open. The next two frames cover the arrival and the change of scene.
  EXPECT_LT(Sub()->transform()->position().x, target.x - 4.9f);
  Frames(2);
  EXPECT_EQ(scene().name(), "Base");
  EXPECT_EQ(static_cast<int>(Carried()->FuelSlot.saveTetrisItemSlots.size()), fuel);
  EXPECT_EQ(static_cast<int>(Carried()->Ars1Slot.saveTetrisItemSlots.size()), ammo);
  EXPECT_EQ(static_cast<int>(Carried()->ItemSlot.saveTetrisItemSlots.size()), main);

  // The base shows its name and the carried grids; leaving returns at its spawn point.
  Frames(1);
  EXPECT_EQ(Get<eng::Text>("BaseName")->text, BaseTransition::_base.name);
  EXPECT_EQ(ItemsIn("FuelSlot"), fuel);
  EXPECT_EQ(ItemsIn("ArsenalSlot_1"), ammo);
  Tap("Leave");
  Frames(1);
  ASSERT_EQ(scene().name(), "SampleScene");
  const eng::Vec3 spawn = BaseTransition::_base.SpawnPoint;
  EXPECT_NEAR(Sub()->transform()->position().x, spawn.x, 0.05f);
  EXPECT_NEAR(Sub()->transform()->position().y, spawn.y, 0.1f);
  EXPECT_EQ(ItemsIn("FuelSlot"), fuel) << "the same items";
  EXPECT_EQ(ItemsIn("ArsenalSlot_1"), ammo);
  // Arriving at the spawn point uses up the flag, so a later dive does not start there again.
  EXPECT_FALSE(BaseTransition::transition);
  EXPECT_FALSE(Gate()->enterHome()) << "the spawn point lies outside the gate";
}

TEST_F(BaseTest, AnArrivalNamingAnotherBaseSavesNothing) {
  Open("SampleScene");
  // Sets the current base by hand, as docking would, so that the event can be tested without
  // swimming in.
  BaseTransition::_base = scene().FindObjectOfType<game::BaseOnGameScene>()->currBase;
  auto e = eng::EventBus::CreateEvent("OnEnterBase");
  eng::EventBus::Trigger(e->SetString("BaseName", "Другая база"));
  EXPECT_TRUE(Carried()->FuelSlot.saveTetrisItemSlots.empty());
  // The same event with the right name does save, which shows that the first one was ignored for
  // its name and not for want of a listener.
  e = eng::EventBus::CreateEvent("OnEnterBase");
  eng::EventBus::Trigger(e->SetString("BaseName", BaseTransition::_base.name));
  EXPECT_FALSE(Carried()->FuelSlot.saveTetrisItemSlots.empty());
}

TEST_F(BaseTest, UndockingGivesBackTheDiveButTheNextDiveStillStartsAtTheBase) {
  Open("SampleScene");
  SwimIn();
  // Leaves while docking has only just begun, before the submarine has reached the gate point.
  Gate()->ExitFromBase();
  EXPECT_TRUE(Shown("HUD"));
  EXPECT_FALSE(Shown("BaseMode"));
  EXPECT_TRUE(Body()->simulated());
  EXPECT_TRUE(Sub()->GetComponent<game::PlayerControl>()->CanRotate);
  EXPECT_TRUE(BaseTransition::transition);

  Open("SampleScene");
  // The flag left set by the undocking makes this dive start at the base and is then cleared, so
  // the next opening starts at the usual kStart.
  EXPECT_NEAR(Sub()->transform()->position().x, BaseTransition::_base.SpawnPoint.x, 0.05f);
  EXPECT_FALSE(BaseTransition::transition);
  Open("SampleScene");
  EXPECT_NEAR(Sub()->transform()->position().x, game::ShowSheep::kStart.x, 0.05f);
}

}  // namespace
