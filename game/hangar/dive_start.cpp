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
#include "game/core/event_names.h"
#include "game/core/stored_keys.h"
#include "game/inventory/start_inventary.h"
#include "game/submarine/live_manager.h"
#include "game/submarine/player_control.h"
#include "game/submarine/speedometer.h"
#include "game/weapons/weapoon.h"
#include "game/world/generator.h"

namespace game {
namespace {
constexpr const char* kModels[] = {"Light1", "Light2", "Medium", "Heavy1"};
}

int DiveStart::ModelIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kModels[i]) return i;
  return -1;
}

std::string DiveStart::ChosenModel() {
  eng::Settings& store = eng::Settings::Get();
  if (!store.HasKey(StoredKeys::Sheep)) store.SetString(StoredKeys::Sheep, StoredKeys::DefaultSheep);
  return store.GetString(StoredKeys::Sheep);
}

void DiveStart::Awake() { eng::EventBus::Subscribe(Events::OnGameStart, this, &DiveStart::OnGameStart, 100); }

void DiveStart::OnDestroy() { eng::EventBus::Unsubscribe(Events::OnGameStart, this, &DiveStart::OnGameStart); }

void DiveStart::OnGameStart(eng::GameEvent& event) {
  if (event.GetInt("CountCalls") > 0) return;
  StartInventary* source = event.GetInt("SourceLoadInventory") == 1 ? MyInventary.Get() : startInventary.Get();
  if (source) source->LoadInventary();
  event.SetInt("CountCalls", 1);
}

void DiveStart::Start() {
  std::string model = ChosenModel();
  int index = ModelIndex(model);
  if (index < 0) {
    eng::Log::Error("the stored submarine '" + model + "' is not a model; diving in " + kModels[0]);
    index = 0;
  }
  if (index >= static_cast<int>(Sheeps.size()) || !Sheeps[static_cast<size_t>(index)]) {
    eng::Log::Error(std::string("no template for the submarine ") + kModels[index]);
    return;
  }
  eng::Vec3 at = StartPoint ? StartPoint->position() : transform()->position();
  eng::GameObject* sub = eng::Instantiate(Sheeps[static_cast<size_t>(index)], at, 0);
  sheep = sub;
  PlayerControl* pc = sub->GetComponentInChildren<PlayerControl>();
  if (!pc) {
    eng::Log::Error("the submarine template has no PlayerControl");
    return;
  }
  if (index < static_cast<int>(Thrusts.size())) pc->Thrust = Thrusts[static_cast<size_t>(index)];
  pc->SwimControl = SwimControl;
  pc->LM = LM;
  pc->Contact = Contact;
  pc->_pathfinder = PathFinder;
  if (eng::MovingGrid* grid = proceduralGrid.Get()) grid->target = pc->transform();
  if (Generator* g = Pr_generator.Get()) g->Player = pc->transform();
  if (eng::VirtualCamera* v = VCamera.Get()) {
    v->follow = pc->transform();
    v->SnapToTarget();
  }
  if (Speedometer* s = L_Speedometr.Get()) {
    s->target = pc->GetComponent<eng::Rigidbody2D>();
    if (index < static_cast<int>(MaxSpeeds.size())) s->maxSpeed = MaxSpeeds[static_cast<size_t>(index)];
  }
  if (Speedometer* s = Glubinomer.Get()) s->Position = pc->transform();
  if (Speedometer* s = Fuelmetr.Get()) s->Pc = pc;
  if (CameraController* c = MC.Get()) c->player = pc;
  if (Weapoon* gun = sub->GetComponentInChildren<Weapoon>()) gun->CurrentBullet = ArrayBullet;
  // No base exists yet to come back from, so every dive starts from the starting kit.
  if (auto e = eng::EventBus::CreateEvent(Events::OnGameStart))
    eng::EventBus::Trigger(e->SetInt("SourceLoadInventory", 0).SetInt("CountCalls", 0));
}

SHEEP_COMPONENT(DiveStart, [](eng::TypeBuilder<DiveStart>& t) {
  t.Field("Sheeps", &DiveStart::Sheeps);
  t.Field("Thrusts", &DiveStart::Thrusts);
  t.Field("MaxSpeeds", &DiveStart::MaxSpeeds);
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
  t.Field("Pr_generator", &DiveStart::Pr_generator);
  t.Field("sheep", &DiveStart::sheep);
  t.Field("startInventary", &DiveStart::startInventary);
  t.Field("MyInventary", &DiveStart::MyInventary);
});

}  // namespace game
