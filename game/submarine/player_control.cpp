/*
 * Runs the submarine on the physics step: buoyancy, the mission arrow and the fuel sum come first,
 * then thrust and turning from the joystick. The fuel lives in the items of the fuel grid, so it
 * is summed from them each step and burned back out of them. Contacts and triggers change lives
 * and coins or end the dive, and each death here goes through DieOf. Awake has to run before
 * OnEnable, because it creates the controls that OnEnable switches on. FixedUpdate does nothing
 * until Start has found both the body and the capsule.
 */
#include "game/submarine/player_control.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/physics/collision_2d.h"
#include "engine/store/settings.h"
#include "game/core/event_names.h"
#include "game/core/stored_keys.h"
#include "game/core/tags.h"
#include "game/inventory/collectable.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/submarine/buoyancy.h"
#include "game/submarine/live_manager.h"
#include "game/submarine/swim_rotate.h"

namespace game {

using Cause = ManagerGame::TypeOfDie;

namespace {

// Without a fuel grid the list is empty, so the fuel sums to 0 and the submarine neither thrusts
// nor turns.
std::vector<TetrisItemSlot*> FuelItems() {
  if (TetrisSlot* grid = TetrisInventory::SlotFuel.Get()) return grid->Items();
  return {};
}

// Keeps the local y and moves the object to the given side of its parent.
void PlaceOnSide(eng::Transform* t, bool positive, float z) {
  eng::Vec3 p = t->localPosition();
  // The absolute value makes repeated calls for one side harmless: x = -2 and x = 2 both end at 2
  // on the positive side.
  float x = std::fabs(p.x);
  t->SetLocalPosition({positive ? x : -x, p.y, z});
}

}  // namespace

// Later tests overwrite earlier ones: 0 contacts leave EatFish, 1 to 5 give BetLife, and 6 or more
// count as a crash.
ManagerGame::TypeOfDie PlayerControl::CauseOfDeath(int hardContacts, bool boom) {
  Cause cause = Cause::EatFish;
  if (hardContacts >= 1) cause = Cause::BetLife;
  if (hardContacts > 5) cause = Cause::Сrash;
  if (boom) cause = Cause::Boom;
  return cause;
}

void PlayerControl::Awake() {
  controls = std::make_unique<_Controls>();
  controls->Main().PlayerAction().performed += eng::Bind<&PlayerControl::OnPlayerAction>(this);
  eng::EventBus::Subscribe(Events::OnMission_1, this, &PlayerControl::FindMissionTarget, 100);
}

void PlayerControl::OnPlayerAction(const eng::CallbackContext&) { Execute(); }

void PlayerControl::Execute() {
  // A paused dive stands still: the key and the act button take nothing meanwhile.
  if (eng::Time::timeScale <= 0) return;
  const size_t n = WhatToCollect.size();
  if (n == 0) return;
  // Picking up may change the list (a destroyed item leaving reach): offer a copy.
  const std::vector<eng::Ref<collectable>> offered = WhatToCollect;
  for (size_t i = 0; i < n; ++i)
    if (collectable* item = offered[i].Get()) item->AddInInventary();
  // Emptied without asking whether an item was taken, so one still lying there must be listed anew
  // before another press offers it.
  WhatToCollect.clear();
}

void PlayerControl::OnEnable() { controls->Enable(); }

void PlayerControl::OnDisable() { controls->Disable(); }

void PlayerControl::Start() {
  if (Player) {
    RB_Player = Player->GetComponent<eng::Rigidbody2D>();
    CC_Players = Player->GetComponent<eng::CapsuleCollider2D>();
  }
  if (!RB_Player || !CC_Players)
    eng::Log::Error("PlayerControl on '" + name() + "': Player must carry a Rigidbody2D and a CapsuleCollider2D");
  // The bar has to know the total before the first MoveLives, which would otherwise divide by its
  // own LivesAll.
  if (LM) LM->LivesAll = AllLives;
  CurrentFuel = 0;
  CanRotate = true;
  // Lives set in the scene are overwritten here; only AllLives decides how many the dive starts
  // with.
  Lives = AllLives;
}

void PlayerControl::FixedUpdate() {
  if (!RB_Player || !CC_Players) return;
  ArhimedPower();
  PointMissionArrow();
  // Summed before Swim burns fuel, so both checks below use the amount held at the start of this
  // step.
  CurrentFuel = FuelInGrid();
  // Without a joystick both axes read 0: the engine stops and the hull is left to its buoyancy.
  const float H = SwimControl ? SwimControl->Horizontal() : 0.0f;
  const float V = SwimControl ? SwimControl->Vertical() : 0.0f;
  if (H != 0 && CanRotate) {
    if (CurrentFuel > 0) {
      if (Engine && !Engine->isPlaying()) {
        Engine->loop = true;
        Engine->Play();
      }
      Swim(H);
      if (m_Engine && !m_Engine->isPlaying() && ManagerGame::SoundGame) m_Engine->Play();
    } else {
      StopEngine();
    }
  } else if (Engine && Engine->isPlaying()) {
    StopEngine();
  }
  // SwimRotateStep divides by the length of (H, V), which a nonzero V keeps above 0. With V at 0
  // this step leaves the hull's angle alone, however far H is pushed.
  if (V != 0 && CanRotate && CurrentFuel > 0) SwimRotate(H, V);
  CurrentSpeed = RB_Player->velocity().Length();
}

void PlayerControl::ArhimedPower() {
  const float qz = Player->rotation().z;
  ArhimedForces f =
      ArhimedBuoyancy(CC_Players->size, qz, Player->position().y, RB_Player->mass, eng::Time::fixedDeltaTime);
  // The gravity scale is replaced each step, so a value set elsewhere lasts only until the next
  // one, while the torque adds to whatever else turns the body.
  RB_Player->SetGravityScale(f.gravityScale);
  RB_Player->AddTorque(f.torque);
}

void PlayerControl::PointMissionArrow() {
  if (!TargetIndikator) return;
  if (eng::Transform* target = missionTarget.Get()) {
    TargetIndikator->gameObject()->SetActive(true);
    TargetIndikator->LookAt(target->position().xy());
  } else {
    TargetIndikator->gameObject()->SetActive(false);
  }
}

float PlayerControl::FuelInGrid() const {
  float total = 0;
  for (TetrisItemSlot* item : FuelItems()) total += item->Filling;
  return total;
}

// Expects H != 0 and some fuel, as FixedUpdate checks. It mirrors the parts to face the way of
// travel, with the light and the gun point leading and the screw and engine effect trailing, then
// pushes and burns fuel.
void PlayerControl::Swim(float H) {
  const float hz = headlight ? headlight->localAngle() : 0.0f;
  const eng::Vec2 R = Player->right();
  const bool right = H > 0;
  if (Submarine) Submarine->flipX = !right;
  if (Scraw) {
    Scraw->flipX = !right;
    PlaceOnSide(Scraw->transform(), !right, 0);
  }
  if (headlight) PlaceOnSide(headlight.Get(), right, -0.2f);
  if (Engine) {
    PlaceOnSide(Engine->transform(), !right, -5);
    Engine->transform()->SetLocalAngle(right ? 90.0f : 270.0f);
  }
  if (gunPoint) {
    PlaceOnSide(gunPoint.Get(), right, 0);
    gunPoint->SetLocalAngle(right ? 0.0f : 180.0f);
  }
  // The light's angle is mirrored only when the facing changes: 30 becomes 150, and the next turn
  // brings it back to 30. Doing this each step would swing the light to and fro.
  if (ff != right) {
    if (headlight) headlight->SetLocalAngle(180 - hz);
    ff = right;
  }

  // Above the surface (y > 0) the factor is 0, so the engine gives no push there.
  const float k = Player->position().y > 0 ? 0.0f : 1.0f;
  // At MaxSpeed or faster the engine neither pushes nor uses fuel, so coasting costs nothing.
  if (RB_Player->velocity().Length() < MaxSpeed) {
    // Normalizing leaves only the sign of H: a slight tilt of the stick pushes as hard as a full
    // one.
    RB_Player->AddForce((R * H).Normalized() * (k * Thrust));
    // Fuel per second, shared equally by the items: Thrust 10 and EffEngine 1 give 1 unit per
    // second, so in a 0.02 s step two items lose 0.01 each.
    fuelUsage = Thrust / EffEngine * 0.1f;
    const std::vector<TetrisItemSlot*> items = FuelItems();
    const float step = static_cast<float>(eng::Time::fixedDeltaTime);
    for (TetrisItemSlot* item : items) item->Filling -= fuelUsage * step / static_cast<float>(items.size());
  }
}

void PlayerControl::SwimRotate(float H, float V) {
  SwimRotateResult r = SwimRotateStep(H, V, Player->angle(), inversion, eng::Time::deltaTime());
  // Kept for the next step, which compares it with the stick's side to tell whether the hull has
  // to jump across.
  inversion = r.inversion;
  Player->SetAngle(r.angle);
}

// Each part is checked for playing first, so FixedUpdate can call this on every step without fuel.
void PlayerControl::StopEngine() {
  if (Engine && Engine->isPlaying()) {
    Engine->loop = false;
    Engine->Stop();
  }
  if (m_Engine && m_Engine->isPlaying()) {
    m_Engine->Stop();
    m_Engine->loop = false;
  }
}

void PlayerControl::GetDamage(int Damage) {
  Lives -= Damage;
  // Zero lives is still alive: with AllLives at 3, three hits of 1 leave 0 and the fourth is
  // fatal.
  if (Lives >= 0) {
    if (LM) LM->MoveLives(Lives);
    return;
  }
  if (_pathfinder) eng::Destroy(_pathfinder->gameObject());
  DieOf(CauseOfDeath(CollColisionOnGround, Boom));
}

void PlayerControl::DieOf(ManagerGame::TypeOfDie cause) {
  ManagerGame::PlayerDie = cause;
  // The record reads the hull's position, so it is taken before Die and the scene change.
  SetRecord();
  Die();
  eng::Engine::Get().LoadScene(Scenes::DieScene);
}

void PlayerControl::SetRecord() {
  const float y = Player ? Player->position().y : transform()->position().y;
  // Only depth counts: a leap above the surface is no record.
  const int d = y < 0 ? eng::Mathf::RoundToInt(-y) : 0;
  eng::Settings& store = eng::Settings::Get();
  // A missing record counts as 0: a first dive ending at y = -12.6 stores 13, and reaching 13
  // again writes nothing.
  if (store.GetInt(StoredKeys::BestDepth, 0) < d) store.SetInt(StoredKeys::BestDepth, d);
}

void PlayerControl::FindMissionTarget(eng::GameEvent& event) {
  // When no object carries the tag, the arrow keeps its previous target.
  if (eng::GameObject* target = eng::CurrentScene().FindWithTag(event.GetString("target")))
    missionTarget = target->transform();
}

void PlayerControl::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  if (!other) return;
  if (other->CompareTag(Tags::Ground)) {
    for (const eng::ContactPoint2D& contact : collision.contacts) {
      // Each contact point is judged alone, so one collision with two hard points costs two lives;
      // an impulse of 2 or less costs none.
      if (!(std::fabs(contact.normalImpulse) > 2)) continue;
      if (Contact) {
        Contact->transform()->SetPosition({contact.point.x, contact.point.y, 0});
        Contact->Play();
      }
      // Counted before the damage, so that a fatal knock is already included when GetDamage asks
      // for the cause.
      ++CollColisionOnGround;
      GetDamage(1);
    }
  }
  if (other->name == "HomeSpanch") DieOf(Cause::SpanchBob);
  if (other->CompareTag(Tags::Chest)) {
    ManagerGame::PlayerCoints += 30;
    eng::Settings::Get().SetInt(StoredKeys::Coins, ManagerGame::PlayerCoints);
    eng::Destroy(other);
  }
  if (other->CompareTag(Tags::Capsule)) {
    // Capped at the total: with AllLives at 10, a capsule takes 9 lives to 10, not 11.
    Lives = std::min(Lives + 2, AllLives);
    if (LM) LM->MoveLives(Lives);
    eng::Destroy(other);
  }
}

void PlayerControl::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* o = other->gameObject();
  // These four are matched by exact object name and kill at once, whatever lives are left.
  if (o->name == "Pier") DieOf(Cause::JumpedPier);
  if (o->name == "Sky") DieOf(Cause::Skyrocket);
  if (o->name == "Kraken") DieOf(Cause::Kraken);
  if (o->name == "PeepingTom") DieOf(Cause::PeepingTom);
  if (o->CompareTag(Tags::Coins)) {
    ManagerGame::PlayerCoints += 1;
    // Stored at once: a coin the player saw counted is never lost to a later reload.
    eng::Settings::Get().SetInt(StoredKeys::Coins, ManagerGame::PlayerCoints);
    // Recorded with each coin as well, so a dive that ends without a death still keeps the depth
    // reached at its coins.
    SetRecord();
    eng::Destroy(o);
  }
}

SHEEP_COMPONENT(PlayerControl, [](eng::TypeBuilder<PlayerControl>& t) {
  t.Base<Entity>();
  t.Field("Player", &PlayerControl::Player);
  t.Field("Submarine", &PlayerControl::Submarine);
  t.Field("Scraw", &PlayerControl::Scraw);
  t.Field("headlight", &PlayerControl::headlight);
  t.Field("gunPoint", &PlayerControl::gunPoint);
  t.Field("MaxSpeed", &PlayerControl::MaxSpeed);
  t.Field("CurrentSpeed", &PlayerControl::CurrentSpeed);
  t.Field("Thrust", &PlayerControl::Thrust);
  t.Field("Lives", &PlayerControl::Lives);
  t.Field("AllLives", &PlayerControl::AllLives);
  t.Field("CurrentFuel", &PlayerControl::CurrentFuel);
  t.Field("FuelSize", &PlayerControl::FuelSize);
  t.Field("EffEngine", &PlayerControl::EffEngine);
  t.Field("SwimControl", &PlayerControl::SwimControl);
  t.Field("CanRotate", &PlayerControl::CanRotate);
  t.Field("LM", &PlayerControl::LM);
  t.Field("Engine", &PlayerControl::Engine);
  t.Field("Contact", &PlayerControl::Contact);
  t.Field("_pathfinder", &PlayerControl::_pathfinder);
  t.Field("Boom", &PlayerControl::Boom);
  t.Field("m_Engine", &PlayerControl::m_Engine);
  t.Field("missionTarget", &PlayerControl::missionTarget);
  t.Field("TargetIndikator", &PlayerControl::TargetIndikator);
  t.Field("WhatToCollect", &PlayerControl::WhatToCollect);
  t.Method("Execute", &PlayerControl::Execute);
});

}  // namespace game
