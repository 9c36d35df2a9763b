// 500 boxes falling onto a ground and piling up, stepped at the game's fixed step:
// once with Box2D alone and once through PhysicsWorld (layers, contact reports
// taken every step), so the wrapper's own cost shows as the difference.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "engine/physics/physics_world.h"

namespace {

constexpr int kBodies = 500;
constexpr int kColumns = 25;
constexpr int kSteps = 150;  // three seconds: the fall, the landings and the pile settling
constexpr float kDt = 0.02f;

eng::Vec2 Start(int i) { return {(i % kColumns) * 1.2f - kColumns * 0.6f, 2.0f + (i / kColumns) * 1.2f}; }

void BM_Box2DRaw_500BodiesFalling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef groundDef;
    groundDef.position.Set(0, -0.5f);
    b2PolygonShape groundBox;
    groundBox.SetAsBox(40, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundBox;
    groundFixture.friction = 0.4f;
    world->CreateBody(&groundDef)->CreateFixture(&groundFixture);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef boxDef;  // the same material as a collider's defaults
    boxDef.shape = &box;
    boxDef.density = 1;
    boxDef.friction = 0.4f;
    for (int i = 0; i < kBodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(Start(i).x, Start(i).y);
      world->CreateBody(&def)->CreateFixture(&boxDef);
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world->Step(kDt, 8, 3);
    benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.SetLabel("items = steps of 500 bodies");
}
BENCHMARK(BM_Box2DRaw_500BodiesFalling)->Unit(benchmark::kMillisecond);

void BM_PhysicsWorldWrapper_500BodiesFalling(benchmark::State& state) {
  size_t reports = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<eng::PhysicsWorld>();
    eng::BodyDef groundDef;
    groundDef.type = eng::BodyType::Static;
    groundDef.position = {0, -0.5f};
    world->AddCollider(world->CreateBody(groundDef), eng::ColliderDef::Box(1, {80, 1}));
    for (int i = 0; i < kBodies; ++i) {
      eng::BodyDef def;
      def.owner = 100 + i;
      def.position = Start(i);
      world->AddCollider(world->CreateBody(def), eng::ColliderDef::Box(1000 + i, {1, 1}));
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      world->Step(kDt);
      reports += world->TakeReports().size();
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(reports);
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.SetLabel("items = steps of 500 bodies, reports taken each step");
}
BENCHMARK(BM_PhysicsWorldWrapper_500BodiesFalling)->Unit(benchmark::kMillisecond);

}  // namespace
