/*
 * Makes the player's submarine when the scene starts, hands it the scene's controls and path
 * finding, and points the gauges, camera and grid at it. Awake subscribes the inventory handler,
 * and Start triggers "OnGameStart" only after the wiring is done. The event itself carries the
 * state that limits loading to one time: "CountCalls" starts at 0 and the handler raises it to 1.
 * When Start gives up early, for want of a template or a PlayerControl, it does not publish the
 * event.
 */
#include "game/hangar/dive_start.h"

#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/hud/joystick.h"
#include "engine/path/moving_grid.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "engine/store/settings.h"
#include "game/camera/camera_controller.h"
#include "game/core/sheep_models.h"
#include "game/core/stored_keys.h"
#include "game/inventory/start_inventary.h"
#include "game/submarine/live_manager.h"
#include "game/submarine/player_control.h"
#include "game/submarine/speedometer.h"
#include "game/weapons/weapoon.h"

namespace game {

// Writes the default before reading, so later readers of the key find a name too. A name the table
// lacks is returned unchanged; Start chooses the replacement.
std::string DiveStart::ChosenModel() {
  eng::Settings& store = eng::Settings::Get();
  if (!store.HasKey(StoredKeys::Sheep)) store.SetString(StoredKeys::Sheep, StoredKeys::DefaultSheep);
  return store.GetString(StoredKeys::Sheep);
}

void DiveStart::Awake() { eng::EventBus::Subscribe("OnGameStart", this, &DiveStart::OnGameStart, 100); }

// Must name the same event and method as the subscription in Awake, or the bus would keep a
// handler of a destroyed component.
void DiveStart::OnDestroy() { eng::EventBus::Unsubscribe("OnGameStart", this, &DiveStart::OnGameStart); }

void DiveStart::OnGameStart(eng::GameEvent& event) {
  // A count above 0 means this event has already been handled, so the kit is not loaded a second
  // time.
  if (event.GetInt("CountCalls") > 0) return;
  StartInventary* source = event.GetInt("SourceLoadInventory") == 1 ? MyInventary.Get() : startInventary.Get();
  if (source) source->LoadInventary();
  // Set even when the chosen asset is empty: the event counts as handled either way.
  event.SetInt("CountCalls", 1);
}

void DiveStart::Start() {
  const std::string chosen = ChosenModel();
  const SheepModel* model = FindSheepModel(chosen);
  if (!model) {
    eng::Log::Error("the stored submarine '" + chosen + "' is not a model; diving in " + SheepModels[0].name);
    model = &SheepModels[0];
  }
  const auto index = static_cast<size_t>(model->index);
  // The cast turns a negative index into a huge one, so one comparison guards both ends: with four
  // templates 3 passes, while 4 and -1 are refused.
  if (index >= Sheeps.size() || !Sheeps[index]) {
    eng::Log::Error(std::string("no template for the submarine ") + model->name);
    return;
  }
  eng::Vec3 at = StartPoint ? StartPoint->position() : transform()->position();
  eng::GameObject* sub = eng::Instantiate(Sheeps[index], at, 0);
  // Kept before the PlayerControl check, so the field names the new copy even when the wiring is
  // abandoned below.
  sheep = sub;
  PlayerControl* pc = sub->GetComponentInChildren<PlayerControl>();
  if (!pc) {
    eng::Log::Error("the submarine template has no PlayerControl");
    return;
  }
  pc->Thrust = model->Thrust;
  pc->SwimControl = SwimControl;
  pc->LM = LM;
  pc->Contact = Contact;
  pc->_pathfinder = PathFinder;
  if (eng::MovingGrid* grid = proceduralGrid.Get()) grid->target = pc->transform();
  if (eng::VirtualCamera* v = VCamera.Get()) {
    // The target is set before the snap, so that the camera jumps to this submarine.
    v->follow = pc->transform();
    v->SnapToTarget();
  }
  if (Speedometer* s = L_Speedometr.Get()) {
    // The body is looked up on the object that holds PlayerControl, which may be a child of the
    // copy.
    s->target = pc->GetComponent<eng::Rigidbody2D>();
    s->maxSpeed = model->maxSpeed;
  }
  if (Speedometer* s = Glubinomer.Get()) s->Position = pc->transform();
  if (Speedometer* s = Fuelmetr.Get()) s->Pc = pc;
  if (CameraController* c = MC.Get()) c->player = pc;
  if (Weapoon* gun = sub->GetComponentInChildren<Weapoon>()) gun->CurrentBullet = ArrayBullet;
  // No base exists yet to come back from, so every dive starts from the starting kit.
  if (auto e = eng::EventBus::CreateEvent("OnGameStart"))
    eng::EventBus::Trigger(e->SetInt("SourceLoadInventory", 0).SetInt("CountCalls", 0));
}

SHEEP_COMPONENT(DiveStart, [](eng::TypeBuilder<DiveStart>& t) {
  t.Field("Sheeps", &DiveStart::Sheeps);
  t.Field("ArrayBullet", &DiveStart::ArrayBullet);
  t.Field("StartPoint", &DiveStart::StartPoint);
  t.Field("SwimControl", &DiveStart::SwimControl);
  t.Field("LM", &DiveStart::LM);
  t.Field("L_Speedometr", &DiveStart::L_Speedometr);
  t.Field("Glubinomer", &DiveStart::Glubinomer);
  t.Field("Fuelmetr", &DiveStart::Fuelmetr);
  t.Field("Contact", &DiveStart::Contact);
  t.Field("VCamera", &DiveStart::VCamera);
  t.Field("MC", &DiveStart::MC);
  t.Field("proceduralGrid", &DiveStart::proceduralGrid);
  t.Field("PathFinder", &DiveStart::PathFinder);
  t.Field("sheep", &DiveStart::sheep);
  t.Field("startInventary", &DiveStart::startInventary);
  t.Field("MyInventary", &DiveStart::MyInventary);
});

}  // namespace game
