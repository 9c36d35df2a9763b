/*
 * Gives each test the shipped scenes with a store file of its own, silent audio and a fixed
 * screen, and puts the process-wide state back afterwards.
 */
#pragma once
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "engine/store/settings.h"
#include "game/base/base_transition.h"
#include "game/core/manager_game.h"
#include "support/hud_scene_fixture.h"

// The game's shipped scenes on a 1280 x 720 screen, silent, with a private store.
class ShippedSceneTest : public HudSceneTest {
 protected:
  void SetUp() override {
    // The project's physics settings are read once, by the first engine.
    CopyAsset("data/physics.json");
    EngineTest::SetUp();
    // Set after the engine has started, so physics.json comes from the test's copy and later
    // assets from the shipped folder.
    eng::SetAssetRoot(Shipped(""));
    Forget();
    audio_ = &eng::AudioDevice::UseSilent();
    eng::Screen::SetSize(1280, 720);
    eng::Settings::Open(dir_.path() / "store.db");
    game::ManagerGame::ResetForNewProcess();
    game::BaseTransition::ResetForNewProcess();
    eng::EventBus::Reset();
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
    ReleaseInput();
  }
  void TearDown() override {
    ReleaseInput();
    EngineTest::TearDown();
    // Closed after the engine is down, so objects ending with it still find an open store.
    eng::Settings::Close();
    eng::EventBus::Reset();
    game::BaseTransition::ResetForNewProcess();
    Forget();
  }

  // Not owned; set anew by each SetUp.
  eng::SilentAudioDevice* audio_ = nullptr;
};
