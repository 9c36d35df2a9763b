#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/data/data_asset.h"
#include "engine/data/instantiate.h"
#include "engine/data/template_library.h"
#include "engine/events/event_bus.h"
#include "engine/path/destination_setter.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/submarine/player_control.h"
#include "support/engine_fixture.h"

// A stretch of sea in a private assets folder holding the shipped creature and boss
// templates: the submarine "Sheep" (tagged "Player", a 2.5 x 1 capsule; piloted, it is
// kinematic with a PlayerControl of 20 lives) and the path-finding grid "Pathfinder"
// (60 x 40 nodes of one unit around (0, -10)) that creatures search on.
class CreatureTest : public EngineTest {
 protected:
  static constexpr float kSeaY = -10;

  void SetUp() override {
    EngineTest::SetUp();
    eng::AudioDevice::UseSilent();
    eng::Settings::Open(dir_.path() / "store.db");
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
    for (const char* part : {"data/input/_Controls.json", "data/physics.json", "data/animators", "templates", "art",
                             "sound/explosion.wav"})
      CopyAsset(part);
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Settings::Close();
  }

  static constexpr const char* kPilotedSub = R"(
         {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
         {"type": "CapsuleCollider2D", "size": [2.5, 1], "direction": "Horizontal"},
         {"type": "PlayerControl", "Player": "sub", "AllLives": 20})";
  // A free body without the submarine's control, for what only asks for the tag.
  static constexpr const char* kDriftingSub = R"(
         {"type": "Rigidbody2D", "gravityScale": 0},
         {"type": "CapsuleCollider2D", "size": [2.5, 1], "direction": "Horizontal"})";

  // Loads the sea with EXTRA objects (JSON, each preceded by a comma) and runs one step.
  void LoadSea(eng::Vec2 subAt = {0, kSeaY}, const std::string& extra = "", const char* sub = kPilotedSub) {
    WriteAsset("scenes/Sea.json", R"({"objects": [
      {"id": "sub", "name": "Sheep", "tag": "Player", "layer": 8, "position": [)" +
                                      std::to_string(subAt.x) + ", " + std::to_string(subAt.y) + R"(],
       "components": [)" + std::string(sub) +
                                      R"(]},
      {"name": "Pathfinder", "position": [0, -10],
       "components": [{"type": "MovingGrid", "width": 60, "depth": 40, "nodeSize": 1, "obstacleLayers": [9]}]})" +
                                      extra + R"(
    ]})");
    engine().LoadSceneNow("Sea");
    Step();
  }
  // Frames of exactly one physics step each.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().Frame(eng::Time::fixedDeltaTime);
  }
  void Seconds(double s) { Step(static_cast<int>(s / eng::Time::fixedDeltaTime + 0.5)); }

  // A copy of the template at PATH standing as authored, woken up and started.
  eng::GameObject* Spawn(const std::string& path, eng::Vec2 at) {
    eng::GameObject* o = eng::InstantiateAsAuthored({path, eng::TemplateLibrary::Load(path)}, {at.x, at.y, 0});
    Step();
    return o;
  }
  // A still marker object for creatures to head for.
  eng::Transform* Marker(eng::Vec2 at, const std::string& tag = "Untagged") {
    eng::GameObject* o = scene().CreateObject("Marker");
    o->tag = tag;
    o->transform()->SetPosition({at.x, at.y, 0});
    return o->transform();
  }

  eng::GameObject* SubObject() const { return engine_->scene().Find("Sheep"); }
  game::PlayerControl* Sub() const { return SubObject()->GetComponent<game::PlayerControl>(); }
  void MoveSub(eng::Vec2 to) {
    SubObject()->transform()->SetPosition({to.x, to.y, 0});
    if (auto* body = SubObject()->GetComponent<eng::Rigidbody2D>(); body->bodyType == eng::BodyType::Dynamic)
      body->SetVelocity({0, 0});
  }
  int Coins() const { return static_cast<int>(engine_->scene().FindGameObjectsWithTag("Coins").size()); }
  static eng::Transform* TargetOf(eng::GameObject* creature) {
    return creature->GetComponent<eng::DestinationSetter>()->target.Get();
  }
};
