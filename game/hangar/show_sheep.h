#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "engine/events/game_event.h"

namespace eng {
class Joystick;
class MovingGrid;
class ParticleSystem;
class Text;
class VirtualCamera;
}  // namespace eng

namespace game {

class CameraController;
class Generator;
class LiveManager;
class RandomSpawner;
class Speedometer;
class StartInventary;

// Puts the chosen submarine into the dive: a copy of the template named by the stored
// "Sheep", with its model's thrust and speed gauge scale from the model table
// (game/core/sheep_models.h), at the start beside the pier or at the spawn point of
// the base it left, wired to the joystick, lives bar, gauges, camera, world generator
// and path finding. Then it publishes "OnGameStart", whose first handling fills the
// grids from the inventory carried out of the base or from the starting kit.
class ShowSheep : public eng::Component {
 public:
  // Where a dive that does not come out of a base begins.
  static constexpr eng::Vec3 kStart{-6.75f, -1, 0};

  // Submarine templates by model index: "Light1", "Light2", "Medium", "Heavy1".
  std::vector<eng::TemplateRef> Sheeps;
  // Projectile templates by ammunition kind, handed to the submarine's weapon.
  std::vector<eng::TemplateRef> ArrayBullet;
  eng::Ref<CameraController> MC;
  eng::Ref<eng::Joystick> SwimControl;
  eng::Ref<LiveManager> LM;
  eng::Ref<Speedometer> L_Speedometr;
  eng::Ref<Speedometer> Glubinomer;
  eng::Ref<Speedometer> Fuelmetr;
  eng::Ref<eng::ParticleSystem> Contact;
  eng::Ref<eng::VirtualCamera> VCamera;
  // The shoal spawners of the scene, told which submarine is diving.
  std::vector<eng::Ref<RandomSpawner>> RSpawner;
  eng::Ref<eng::MovingGrid> proceduralGrid;
  // The record label: the stored best depth and "м".
  eng::Ref<eng::Text> T_BestDepth;
  eng::Ref<Generator> Pr_generator;
  eng::Ref<eng::Transform> PathFinder;
  // The starting kit, and the inventory carried from the base.
  eng::AssetRef<StartInventary> startInventary;
  eng::AssetRef<StartInventary> MyInventary;
  // The submarine this set-up made.
  eng::Ref<eng::GameObject> sheep;

  // "OnGameStart": the first handler of the event loads the carried inventory after
  // the base ("SourceLoadInventory" 1) or the starting kit, and sets "CountCalls" to 1.
  void OnGameStart(eng::GameEvent& event);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUpSheep();
};

}  // namespace game
