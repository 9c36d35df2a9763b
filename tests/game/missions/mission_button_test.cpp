/*
 * Opens the mission information panel from its template and checks that a tap on its button
 * publishes "OnMissionStart" once and hides the panel.
 */
#include "game/missions/mission_button.h"

#include <gtest/gtest.h>

#include "engine/events/event_bus.h"
#include "support/hud_scene_fixture.h"

namespace {

TEST_F(HudSceneTest, TheMissionPanelsButtonStartsTheBriefingAndHidesThePanel) {
  for (const char* part : {"templates/hud/mission_info.json", "art/hud", "data/events.json"}) CopyAsset(part);
  // The definitions come from the events file copied just above, so the copy has to be made first.
  eng::EventBus::LoadDefinitions();
  int starts = 0;
  eng::EventBus::Subscribe("OnMissionStart", [&](eng::GameEvent&) { ++starts; });
  WriteAsset("scenes/Info.json", R"({"objects": [{"template": "templates/hud/mission_info.json"}]})");
  Open("Info");
  eng::GameObject* panel = scene().Find("MissionInfo")->transform()->Find("MissionInfoPanel")->gameObject();
  EXPECT_FALSE(panel->activeSelf()) << "hidden until the dive shows it";
  panel->SetActive(true);
  Frames(1);
  Tap("MissionStartButton");
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(panel->activeSelf());
  // The count stays at 1, so the tap published no second event.
  Tap("MissionInfo");
  EXPECT_EQ(starts, 1) << "a hidden panel starts nothing";
}

}  // namespace
