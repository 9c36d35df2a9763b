#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/weapons/weapoon.h"
#include "submarine/submarine_fixture.h"

// The dive scene of SubmarineTest with the shipped weapon standing as the submarine's
// muzzle, at (1.5, -5.3) facing right or at (-1.5, -5.3) turned by 180 degrees to face
// left, its cartridge grid holding the given stacks, and the shipped weapon, item and
// effect templates in the private assets folder.
class WeaponsTest : public SubmarineTest {
 public:
  // Frames of 7 ms: no wait of the weapons (0.02, 0.2, 0.5, 2, 2.5 s) ends on a frame
  // boundary, so every wait resumes in one certain frame, at most 7 ms late.
  static constexpr double kFrame = 0.007;

 protected:
  using Ammo = std::vector<std::pair<std::string, int>>;

  void SetUp() override {
    SubmarineTest::SetUp();
    for (const char* part : {"templates/weapons", "templates/items", "sound/shot.wav"}) CopyAsset(part);
    Fresh();
  }
  void TearDown() override {
    SubmarineTest::TearDown();
    Fresh();
  }
  static void Fresh() {
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
  }

  // The weapon at the muzzle on the side ANGLE (0 or 180) faces, for LoadDive's EXTRA.
  static scene_json::Json Weapon(float angle = 0) {
    return scene_json::With(R"({"template": "templates/weapons/weapon.json", "name": "Weapon"})"_json,
                            {{"position", {angle == 0 ? 1.5 : -1.5, -5.3}}, {"rotation", angle}});
  }
  static constexpr eng::Vec3 kMuzzle{1.5f, -5.3f, 0};
  // EXTRA: further objects (one or an array).
  void LoadArmed(const Ammo& ammo, const scene_json::Json& extra = scene_json::Json::array(), float angle = 0) {
    LoadDive(scene_json::Objects({Inventory({}, ammo), Weapon(angle), extra}));
  }

  game::Weapoon* Gun() { return scene().Find("Weapon")->GetComponent<game::Weapoon>(); }
  eng::LineRenderer* Tracer() { return scene().Find("Weapon/Tracer")->GetComponent<eng::LineRenderer>(); }
  // The placed item of the Nth stack of the cartridge grid, or null once it is gone.
  game::TetrisItemSlot* Stack(int n) {
    eng::GameObject* o = scene().Find("Canvas/Ammo/Stack" + std::to_string(n));
    return o ? o->GetComponent<game::TetrisItemSlot>() : nullptr;
  }
  int Count(int n) { return Stack(n) ? Stack(n)->CountInSlot : 0; }

  static void PressFire() { eng::InputDevices::Get().PressKey(SDL_SCANCODE_KP_4); }
  static void ReleaseFire() { eng::InputDevices::Get().ReleaseKey(SDL_SCANCODE_KP_4); }

  static eng::SilentAudioDevice& Audio() { return dynamic_cast<eng::SilentAudioDevice&>(eng::AudioDevice::Get()); }

  double Now() { return eng::Time::time(); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().Frame(kFrame);
  }
  void RunUntil(double until) {
    while (Now() < until) Tick();
  }
  // Runs frames until UNTIL, noting the time of every frame in which the count of
  // stack N fell, and by how much.
  std::vector<std::pair<double, int>> ShotsUntil(double until, int n = 0) {
    std::vector<std::pair<double, int>> shots;
    int before = Count(n);
    while (Now() < until) {
      Tick();
      if (Count(n) != before) shots.emplace_back(Now(), before - Count(n));
      before = Count(n);
    }
    return shots;
  }
};
