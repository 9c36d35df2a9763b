// The same 500 falling boxes as physics_bench.cpp, now as game objects with a
// Rigidbody2D, a BoxCollider2D and a component that listens for contacts, stepped
// by the engine's frame: the ratio to the raw Box2D figure is the engine's cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr int kBodies = 500;
constexpr int kColumns = 25;
constexpr int kSteps = 150;

class Listener : public eng::Component {
 public:
  int contacts = 0;
  void OnCollisionEnter2D(const eng::Collision2D&) override { ++contacts; }
};
SHEEP_COMPONENT(Listener, nullptr);

void BM_Engine_500BodiesFalling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<eng::Engine>();
    eng::Scene& scene = engine->scene();
    eng::GameObject* ground = scene.CreateObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider2D>()->size = {80, 1};
    ground->GetComponent<eng::BoxCollider2D>()->Refresh();
    for (int i = 0; i < kBodies; ++i) {
      eng::GameObject* o = scene.CreateObject("Box");
      o->transform()->SetPosition({(i % kColumns) * 1.2f - kColumns * 0.6f, 2.0f + (i / kColumns) * 1.2f, 0});
      o->AddComponent<eng::Rigidbody2D>();
      o->AddComponent<eng::BoxCollider2D>();
      o->AddComponent<Listener>();
    }
    engine->Frame(0);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) engine->Frame(0.02);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.SetLabel("items = steps of 500 bodies");
}
BENCHMARK(BM_Engine_500BodiesFalling)->Unit(benchmark::kMillisecond);

}  // namespace
