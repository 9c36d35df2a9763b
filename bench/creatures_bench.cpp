// One fixed step of a dive-like sea: shipped creatures of every kind chase the
// submarine along paths through the moving grid among seeded rocks, while the
// submarine swims a wide circle so that paths keep changing and the grid recentres.
// The creatures stand turned as the world generator copies them, swimming level.
// Beside it, from the same run: raw Box2D stepping the same bodies (the shapes, masses
// and turns of the creatures, steered straight at the submarine by velocity, not
// colliding with each other), and the growth of the step's cost from 50 to 1,000
// creatures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "engine/path/destination_setter.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr float kSeaY = -30;
constexpr float kCircle = 12;  // radius of the submarine's swim
constexpr float kTurnsPerSecond = 0.05f;
constexpr float kDt = 0.02f;
// Degrees: the world generator's copies stand at a quarter turn, their art turned
// back on the root.
constexpr float kCopyTurn = 90;

const char* const kKinds[] = {
    "templates/creatures/bass.json",         "templates/creatures/tuna.json",
    "templates/creatures/shark.json",        "templates/creatures/orca.json",
    "templates/creatures/scary_fish.json",   "templates/creatures/little_fish1.json",
    "templates/creatures/little_fish2.json", "templates/creatures/octopus.json",
    "templates/creatures/flesh_shark.json",
};

// The seeded layout both seas share: rocks, then where each creature starts.
struct Layout {
  struct Rock {
    eng::Vec2 at, size;
  };
  std::vector<Rock> rocks;
  std::vector<eng::Vec2> starts;

  explicit Layout(int creatures) {
    std::uint32_t seed = 20240611;
    auto rnd = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
      eng::Vec2 at{rnd(-60, 60), rnd(kSeaY - 40, kSeaY + 25)};
      eng::Vec2 size{rnd(1, 4), rnd(1, 3)};
      if (eng::Vec2::Distance(at, {0, kSeaY}) < kCircle + 4) continue;  // keep the swim open
      rocks.push_back({at, size});
    }
    for (int i = 0; i < creatures; ++i) {
      float angle = rnd(0, 6.2831853f), distance = rnd(6, 34);
      starts.push_back({distance * std::cos(angle), kSeaY + distance * std::sin(angle) * 0.8f});
    }
  }
};

eng::Vec2 SubAt(double t) {
  float a = static_cast<float>(t) * kTurnsPerSecond * 6.2831853f;
  return {kCircle * std::cos(a), kSeaY + kCircle * std::sin(a)};
}

struct Sea {
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  eng::Transform* sub = nullptr;
  std::vector<eng::GameObject*> kinds;  // the first creature of each kind
  double t = 0;

  explicit Sea(int creatures) {
    eng::AudioDevice::UseSilent();
    eng::Scene& scene = engine->scene();
    Layout layout(creatures);
    for (const Layout::Rock& r : layout.rocks) {
      eng::GameObject* rock = scene.CreateObject("Rock");
      rock->layer = 9;
      rock->tag = "Ground";
      rock->transform()->SetPosition({r.at.x, r.at.y, 0});
      rock->AddComponent<eng::BoxCollider2D>()->size = r.size;
    }
    eng::GameObject* subObject = scene.CreateObject("Sheep");
    subObject->tag = "Player";
    subObject->layer = 8;
    sub = subObject->transform();
    sub->SetPosition({SubAt(0).x, SubAt(0).y, 0});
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

    for (int i = 0; i < creatures; ++i) {
      eng::Vec2 at = layout.starts[i];
      eng::GameObject* creature = eng::InstantiatePath(kKinds[i % std::size(kKinds)], {at.x, at.y, 0}, kCopyTurn);
      creature->GetComponent<eng::DestinationSetter>()->target = sub;
      if (i < static_cast<int>(std::size(kKinds))) kinds.push_back(creature);
    }
    for (int i = 0; i < 50; ++i) Step();  // a second of chase: every creature has a path
  }
  void Step() {
    t += eng::Time::fixedDeltaTime;
    eng::Vec2 at = SubAt(t);
    sub->SetPosition({at.x, at.y, 0});
    engine->Frame(eng::Time::fixedDeltaTime);
  }
  int WithAPath() const {
    int moving = 0;
    for (eng::PathAgent* agent : engine->scene().FindObjectsOfType<eng::PathAgent>()) moving += agent->hasPath() ? 1 : 0;
    return moving;
  }
};

// The same bodies in Box2D alone: each creature's solid shapes, mass, drag and turn
// taken from the first creature of its kind in SHAPES, steered straight at the
// submarine by velocity at the game's fixed step, not colliding with each other.
struct RawSea {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* sub = nullptr;
  std::vector<b2Body*> fish;
  std::vector<float> drags;
  double t = 0;

  RawSea(int creatures, const Sea& shapes) {
    Layout layout(creatures);
    for (const Layout::Rock& r : layout.rocks) {
      b2BodyDef def;
      def.position.Set(r.at.x, r.at.y);
      b2PolygonShape box;
      box.SetAsBox(r.size.x * 0.5f, r.size.y * 0.5f);
      world.CreateBody(&def)->CreateFixture(&box, 0);
    }
    b2BodyDef subDef;
    subDef.type = b2_kinematicBody;
    subDef.position.Set(SubAt(0).x, SubAt(0).y);
    sub = world.CreateBody(&subDef);
    b2PolygonShape hull;
    hull.SetAsBox(0.75f, 0.5f);
    sub->CreateFixture(&hull, 1);
    for (float side : {-0.75f, 0.75f}) {
      b2CircleShape end;
      end.m_p.Set(side, 0);
      end.m_radius = 0.5f;
      sub->CreateFixture(&end, 1);
    }
    for (int i = 0; i < creatures; ++i) {
      const eng::GameObject& kind = *shapes.kinds[i % shapes.kinds.size()];
      const auto* rigidbody = kind.GetComponent<eng::Rigidbody2D>();
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.gravityScale = rigidbody->gravityScale;
      def.linearDamping = rigidbody->linearDrag;
      def.fixedRotation = rigidbody->freezeRotation;
      def.angle = kind.transform()->angle() * b2_pi / 180;
      def.position.Set(layout.starts[i].x, layout.starts[i].y);
      b2Body* body = world.CreateBody(&def);
      for (const eng::Collider2D* c : kind.GetComponents<eng::Collider2D>()) {
        if (c->isTrigger) continue;
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2FixtureDef fixture;
        if (const auto* box = dynamic_cast<const eng::BoxCollider2D*>(c)) {
          polygon.SetAsBox(box->size.x * 0.5f, box->size.y * 0.5f, {c->offset.x, c->offset.y}, 0);
          fixture.shape = &polygon;
        } else if (const auto* shape = dynamic_cast<const eng::PolygonCollider2D*>(c)) {
          std::vector<b2Vec2> points;
          for (eng::Vec2 p : shape->points) points.push_back({p.x + c->offset.x, p.y + c->offset.y});
          polygon.Set(points.data(), static_cast<int>(points.size()));
          fixture.shape = &polygon;
        } else if (const auto* round = dynamic_cast<const eng::CircleCollider2D*>(c)) {
          circle.m_p.Set(c->offset.x, c->offset.y);
          circle.m_radius = round->radius;
          fixture.shape = &circle;
        } else {
          continue;
        }
        fixture.density = 1;
        fixture.filter.categoryBits = 2;
        fixture.filter.maskBits = 0xFFFF & ~2;
        body->CreateFixture(&fixture);
      }
      b2MassData mass;
      body->GetMassData(&mass);
      mass.mass = rigidbody->mass;
      body->SetMassData(&mass);
      fish.push_back(body);
      drags.push_back(rigidbody->linearDrag);
    }
  }
  void Step() {
    t += kDt;
    eng::Vec2 at = SubAt(t);
    b2Vec2 target(at.x, at.y);
    sub->SetLinearVelocity(kDt > 0 ? (1.0f / kDt) * (target - sub->GetPosition()) : b2Vec2_zero);
    for (std::size_t i = 0; i < fish.size(); ++i) {
      b2Vec2 to = sub->GetPosition() - fish[i]->GetPosition();
      float d = to.Normalize();
      fish[i]->SetLinearVelocity(d > 0.1f ? (4.0f * (1 + kDt * drags[i])) * to : b2Vec2_zero);
    }
    world.Step(kDt, 8, 3);
  }
};

using Clock = std::chrono::steady_clock;

template <class S>
double MsPerStep(S& sea, int steps) {
  Clock::time_point began = Clock::now();
  for (int i = 0; i < steps; ++i) sea.Step();
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count() / steps;
}

void BM_Creatures_ChasingOneStep(benchmark::State& state) {
  const int creatures = static_cast<int>(state.range(0));
  Sea sea(creatures);
  RawSea raw(creatures, sea);
  for (int i = 0; i < 50; ++i) raw.Step();
  double rawMs = 0;
  int rawRounds = 0;
  for (auto _ : state) {
    sea.Step();
    state.PauseTiming();
    rawMs += MsPerStep(raw, 1);
    ++rawRounds;
    state.ResumeTiming();
  }
  state.counters["creatures_with_a_path"] = sea.WithAPath();
  state.counters["raw_box2d_ms"] = rawRounds > 0 ? rawMs / rawRounds : 0.0;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = fixed steps; raw_box2d_ms = the same bodies in Box2D alone");
}
BENCHMARK(BM_Creatures_ChasingOneStep)->Arg(300)->Unit(benchmark::kMillisecond);

// The step's cost at 50 and at 1,000 creatures (one engine at a time): it grows as
// count^exponent, 1 being linear.
void BM_Creatures_GrowthFrom50To1000(benchmark::State& state) {
  double fewMs;
  {
    Sea few(50);
    fewMs = MsPerStep(few, 500);
  }
  Sea many(1000);
  Clock::time_point began = Clock::now();
  for (auto _ : state) many.Step();
  double manyMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count() /
                  static_cast<double>(state.iterations());
  RawSea rawFew(50, many), rawMany(1000, many);
  for (int i = 0; i < 50; ++i) {
    rawFew.Step();
    rawMany.Step();
  }
  double rawFewMs = MsPerStep(rawFew, 500), rawManyMs = MsPerStep(rawMany, 100);
  auto exponent = [](double few, double many) { return few > 0 && many > 0 ? std::log(many / few) / std::log(20.0) : 0.0; };
  state.counters["ms_50"] = fewMs;
  state.counters["ms_1000"] = manyMs;
  state.counters["exponent"] = exponent(fewMs, manyMs);
  state.counters["raw_box2d_exponent"] = exponent(rawFewMs, rawManyMs);
  state.SetLabel("exponent = log(ms_1000 / ms_50) / log(20); raw Box2D's for the same bodies beside it");
}
BENCHMARK(BM_Creatures_GrowthFrom50To1000)->Unit(benchmark::kMillisecond);

}  // namespace
