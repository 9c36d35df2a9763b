// One fixed step of a dive-like sea: 300 shipped creatures of every kind chase the
// submarine along paths through the moving grid among seeded rocks, while the
// submarine swims a wide circle so that paths keep changing and the grid recentres.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "engine/path/destination_setter.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr int kCreatures = 300;
constexpr float kSeaY = -30;
constexpr float kCircle = 12;  // radius of the submarine's swim
constexpr float kTurnsPerSecond = 0.05f;

const char* const kKinds[] = {
    "templates/creatures/bass.json",         "templates/creatures/tuna.json",
    "templates/creatures/shark.json",        "templates/creatures/orca.json",
    "templates/creatures/scary_fish.json",   "templates/creatures/little_fish1.json",
    "templates/creatures/little_fish2.json", "templates/creatures/octopus.json",
    "templates/creatures/flesh_shark.json",
};

struct Sea {
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  eng::Transform* sub = nullptr;
  double t = 0;

  Sea() {
    eng::AudioDevice::UseSilent();
    eng::Scene& scene = engine->scene();
    std::uint32_t seed = 20240611;
    auto rnd = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
      eng::GameObject* rock = scene.CreateObject("Rock");
      rock->layer = 9;
      rock->tag = "Ground";
      eng::Vec2 at{rnd(-60, 60), rnd(kSeaY - 40, kSeaY + 25)};
      if (eng::Vec2::Distance(at, {0, kSeaY}) < kCircle + 4) continue;  // keep the swim open
      rock->transform()->SetPosition({at.x, at.y, 0});
      rock->AddComponent<eng::BoxCollider2D>()->size = {rnd(1, 4), rnd(1, 3)};
    }
    eng::GameObject* subObject = scene.CreateObject("Sheep");
    subObject->tag = "Player";
    subObject->layer = 8;
    sub = subObject->transform();
    sub->SetPosition({kCircle, kSeaY, 0});
    auto* body = subObject->AddComponent<eng::Rigidbody2D>();
    body->SetBodyType(eng::BodyType::Kinematic);
    subObject->AddComponent<eng::CapsuleCollider2D>()->size = {2.5f, 1};

    eng::GameObject* grid = scene.CreateObject("Pathfinder");
    auto* g = grid->AddComponent<eng::MovingGrid>();
    g->width = 100;
    g->depth = 80;
    g->obstacleLayers = eng::LayerMask::Of(9);
    g->target = sub;
    grid->transform()->SetPosition({0, kSeaY, 0});

    for (int i = 0; i < kCreatures; ++i) {
      float angle = rnd(0, 6.2831853f), distance = rnd(6, 34);
      eng::Vec3 at{distance * std::cos(angle), kSeaY + distance * std::sin(angle) * 0.8f, 0};
      eng::GameObject* creature = eng::InstantiatePath(kKinds[i % std::size(kKinds)], at);
      creature->GetComponent<eng::DestinationSetter>()->target = sub;
    }
    for (int i = 0; i < 50; ++i) Step();  // a second of chase: every creature has a path
  }
  void Step() {
    t += eng::Time::fixedDeltaTime;
    float a = static_cast<float>(t) * kTurnsPerSecond * 6.2831853f;
    sub->SetPosition({kCircle * std::cos(a), kSeaY + kCircle * std::sin(a), 0});
    engine->Frame(eng::Time::fixedDeltaTime);
  }
};

void BM_Creatures_300ChasingOneStep(benchmark::State& state) {
  Sea sea;
  for (auto _ : state) sea.Step();
  int moving = 0;
  for (eng::PathAgent* agent : sea.engine->scene().FindObjectsOfType<eng::PathAgent>())
    moving += agent->hasPath() ? 1 : 0;
  state.counters["creatures_with_a_path"] = moving;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = fixed steps of 300 chasing creatures");
}
BENCHMARK(BM_Creatures_300ChasingOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
