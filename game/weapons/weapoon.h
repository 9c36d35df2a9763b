#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/template_library.h"
#include "engine/input/input_actions.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/line_renderer.h"
#include "game/core/_controls.h"

namespace game {

class IndRechanger;

// The submarine's gun and torpedo launcher. What it fires is the first item of the
// cartridge grid (TetrisInventory::SlotArsenal_1), told by its tag: "Bullet" shoots a
// ray every 0.2 s, "Torpedo" and "ETorpedo" launch CurrentBullet[1] and [2] every 2 and
// 2.5 s. Every shot takes one from that item's CountInSlot. The trigger is "Fire1" of
// the map "Main", or a HUD button calling Fire and StopFire; held, it fires on and on.
class Weapoon : public eng::Component {
 public:
  // The muzzle: every shot starts at its world position and goes along its right axis.
  eng::Ref<eng::Transform> gunPoint;
  // The bullet tracer, shown for 0.02 s after each bullet; keep it disabled in the template.
  eng::Ref<eng::LineRenderer> lineRenderer;
  // Projectile templates by kind: 1 "Torpedo", 2 "ETorpedo"; entry 0 (bullets) is never made.
  std::vector<eng::TemplateRef> CurrentBullet;
  // The shot sound; replaced at Start by the audio source of the weapon's own object.
  eng::Ref<eng::AudioSource> Audio_fire;

  // Seconds between shots, and how far a bullet reaches and how long its tracer is
  // when it hits nothing (world units).
  static constexpr float kBulletRate = 0.2f, kTorpedoRate = 2.0f, kETorpedoRate = 2.5f;
  static constexpr float kBulletRange = 25, kTracerLength = 5;
  static constexpr double kTracerSeconds = 0.02;
  // Every layer but 3, 6, 18 and 30, which bullets pass through.
  static constexpr eng::LayerMask kBulletMask =
      ~(eng::LayerMask::Of(3) | eng::LayerMask::Of(6) | eng::LayerMask::Of(18) | eng::LayerMask::Of(30));

  // The kind an ammunition tag fires: 0 "Bullet", 1 "Torpedo", 2 "ETorpedo", else -1.
  static int KindOf(std::string_view tag);

  // Holds the trigger and starts a firing pass.
  void Fire();
  // Lets go of the trigger; a pass under way ends at its next look at the trigger.
  void StopFire();
  bool _fire() const { return fire; }
  // Holds or lets go of the trigger; holding starts a firing pass.
  void _fire(bool value);

  // A firing pass: kind and rate fixed from the loaded ammunition, at most as many
  // shots as the grid held items at its start, and a new pass at once while held.
  eng::Routine FireA();
  // One bullet: the ray, its hit, and the tracer. Started by name "ShootBullet".
  eng::Routine ShootBullet();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void OnFire1Performed(const eng::CallbackContext& context);
  void OnFire1Canceled(const eng::CallbackContext& context);
  void Launch(int kind);

  std::unique_ptr<_Controls> controls;
  float fireRate = 0.5f;
  bool mayFire = true;
  bool fire = false;
  eng::Ref<IndRechanger> IndRech;
};

}  // namespace game
