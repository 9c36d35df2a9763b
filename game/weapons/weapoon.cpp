/*
 * Turns a held trigger into timed shots. The input callbacks and the public Fire and StopFire set
 * the fire flag, and a press also starts FireA, which reads the loaded stack, takes one unit per
 * shot and hands over to ShootBullet for a ray or to Launch for a projectile. Two flags steer
 * this: fire says the trigger is held, mayFire that no pass is under way, so that a second pass
 * ends at once. What a bullet's ray meets goes to Strike, which acts by the target's tag.
 */
#include "game/weapons/weapoon.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/manager_game.h"
#include "game/core/tags.h"
#include "game/creatures/flesh.h"
#include "game/creatures/motor_board.h"
#include "game/creatures/motor_board_engine.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/weapons/fuel.h"
#include "game/weapons/ind_rechanger.h"

namespace game {
namespace {

// Null both when there is no grid and when it is empty. FireA asks again before each shot, because
// the first item can change during a wait.
TetrisItemSlot* LoadedAmmunition() {
  TetrisSlot* grid = TetrisInventory::SlotArsenal_1.Get();
  return grid ? grid->FirstItem() : nullptr;
}

int ItemsInCartridgeGrid() {
  TetrisSlot* grid = TetrisInventory::SlotArsenal_1.Get();
  return grid ? static_cast<int>(grid->Items().size()) : 0;
}

// The object a ray hit: its body's object when the collider sits on a body.
eng::GameObject* HitObject(const eng::RaycastHit2D& hit) {
  return hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider->gameObject();
}

// The blood and hit effects turn to face this world point.
constexpr eng::Vec3 kHitFacing{1, 1, 1};

void Strike(const eng::RaycastHit2D& hit) {
  eng::GameObject* target = HitObject(hit);
  const eng::Vec3 at(hit.point.x, hit.point.y, 0);
  if (target->CompareTag(Tags::Enemy))
    if (Flesh* flesh = target->GetComponent<Flesh>()) {
      flesh->GetDamage(1);
      flesh->ShowBlood(at, kHitFacing);
    }
  if (target->CompareTag(Tags::Fuel))
    if (Fuel* barrel = target->GetComponent<Fuel>()) barrel->Explosion();
  if (target->CompareTag(Tags::BossSheep)) {
    // The tag was read from the body's object, but the parts of a boss are told apart by the
    // collider's own object: one named "Engine" with a MotorBoardEngine takes the damage itself,
    // and any other leaves it to the MotorBoard on the body, if there is one.
    eng::GameObject* part = hit.collider->gameObject();
    if (MotorBoardEngine* engine = part->name == "Engine" ? part->GetComponent<MotorBoardEngine>() : nullptr) {
      engine->GetDamage(1);
      engine->ShowHit(at, kHitFacing);
    } else if (MotorBoard* hull = hit.rigidbody ? hit.rigidbody->GetComponent<MotorBoard>() : nullptr) {
      hull->GetDamage(1);
      // A hull hit shows only once the engine is out, when hits start to count.
      if (hull->motor && hull->motor->Lives <= 0) hull->ShowHit(at, kHitFacing);
    }
  }
}

}  // namespace

int Weapoon::KindOf(std::string_view tag) {
  if (tag == Tags::Bullet) return 0;
  if (tag == Tags::Torpedo) return 1;
  if (tag == Tags::ETorpedo) return 2;
  return -1;
}

// OnEnable and OnDisable use controls unchecked, so it has to exist before either runs.
void Weapoon::Awake() {
  controls = std::make_unique<_Controls>();
  controls->Main().Fire1().performed += eng::Bind<&Weapoon::OnFire1Performed>(this);
  controls->Main().Fire1().canceled += eng::Bind<&Weapoon::OnFire1Canceled>(this);
}

void Weapoon::OnEnable() { controls->Enable(); }

void Weapoon::OnDisable() {
  controls->Disable();
  // The pass under way stops with the object; the weapon must be ready when it is back.
  mayFire = true;
  fire = false;
}

void Weapoon::Start() { Audio_fire = GetComponent<eng::AudioSource>(); }

void Weapoon::Update() {
  if (IndRech) return;
  if (eng::GameObject* o = eng::CurrentScene().FindWithTag(Tags::indikatorRechanged))
    IndRech = o->GetComponent<IndRechanger>();
}

void Weapoon::OnFire1Performed(const eng::CallbackContext&) { Fire(); }

void Weapoon::OnFire1Canceled(const eng::CallbackContext&) { StopFire(); }

void Weapoon::Fire() {
  // A paused dive stands still: the trigger, key or button, takes no shot meanwhile.
  if (eng::Time::timeScale <= 0) return;
  _fire(true);
}

void Weapoon::StopFire() {
  fire = false;
  eng::Log::Info("Закончил стрелять");
}

void Weapoon::_fire(bool value) {
  fire = value;
  if (value) StartCoroutine(FireA());
}

eng::Routine Weapoon::FireA() {
  for (;;) {
    // A press during another pass's wait ends here; the running pass sees fire set again and goes
    // on, so fast tapping does not shorten the wait.
    if (!mayFire || !LoadedAmmunition()) co_return;
    const int kind = KindOf(LoadedAmmunition()->tag());
    if (kind == 0) fireRate = kBulletRate;
    if (kind == 1) fireRate = kTorpedoRate;
    if (kind == 2) fireRate = kETorpedoRate;
    mayFire = false;
    // This counts items, not rounds: with three stacks in the grid, kind and rate are looked up
    // again after three shots, however many rounds remain.
    const int shots = ItemsInCartridgeGrid();
    for (int i = 0; i < shots && fire; ++i) {
      // A trigger let go during the wait fires nothing more, and each shot costs one unit.
      TetrisItemSlot* stack = LoadedAmmunition();
      if (!stack) break;
      stack->CountInSlot -= 1;
      if (IndRech) IndRech->Shoot(fireRate);
      if (kind == 0) StartCoroutine("ShootBullet", ShootBullet());
      if (kind > 0) Launch(kind);
      if (ManagerGame::SoundGame && Audio_fire) Audio_fire->Play();
      if (!fire) break;
      co_await eng::Wait(fireRate);
    }
    mayFire = true;
    if (!fire) co_return;
  }
}

// The kind is the index into CurrentBullet, so a list of two entries serves kind 1 but refuses
// kind 2 with a logged error.
void Weapoon::Launch(int kind) {
  const auto index = static_cast<size_t>(kind);
  if (!gunPoint || index >= CurrentBullet.size() || !CurrentBullet[index]) {
    eng::Log::Error(name() + ": no gun point or no projectile template " + std::to_string(kind) + " to launch");
    return;
  }
  eng::Instantiate(CurrentBullet[index], gunPoint->position(), gunPoint->angle());
}

// The hit is dealt with before the tracer is considered, so a weapon without a line renderer still
// does damage. From a muzzle at (0, 0) pointing right, a miss draws to (5, 0) and a hit 18 units
// away draws to (18, 0).
eng::Routine Weapoon::ShootBullet() {
  if (!gunPoint) co_return;
  const eng::Vec3 from = gunPoint->position();
  const eng::Vec2 along = gunPoint->right();
  eng::Vec3 to = from + eng::Vec3(along * kTracerLength);
  if (eng::RaycastHit2D hit = eng::Physics2D::Raycast(from.xy(), along, kBulletRange, kBulletMask)) {
    eng::Log::Info(HitObject(hit)->name);
    to = eng::Vec3(hit.point.x, hit.point.y, 0);
    Strike(hit);
  }
  if (!lineRenderer) co_return;
  lineRenderer->SetPosition(0, from);
  lineRenderer->SetPosition(1, to);
  lineRenderer->SetEnabled(true);
  co_await eng::Wait(kTracerSeconds);
  // The renderer may have gone during the wait, so the reference is tested again.
  if (lineRenderer) lineRenderer->SetEnabled(false);
}

SHEEP_COMPONENT(Weapoon, [](eng::TypeBuilder<Weapoon>& t) {
  t.Field("gunPoint", &Weapoon::gunPoint);
  t.Field("lineRenderer", &Weapoon::lineRenderer);
  t.Field("CurrentBullet", &Weapoon::CurrentBullet);
  t.Field("Audio_fire", &Weapoon::Audio_fire);
  t.Method("Fire", &Weapoon::Fire);
  t.Method("StopFire", &Weapoon::StopFire);
});

}  // namespace game
