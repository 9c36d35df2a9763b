#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/physics_world.h"

// A world with a 40 m wide static ground whose top is y = 0, and helpers to drop
// things on it and to read what was reported.
class PhysicsTestWorld : public ::testing::Test {
 protected:
  static constexpr uint64_t kGroundOwner = 1;
  static constexpr uint64_t kGroundCollider = 1001;
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    ground = world.CreateBody(Def(kGroundOwner, {0, -0.5f}, eng::BodyType::Static));
    world.AddCollider(ground, eng::ColliderDef::Box(kGroundCollider, {40, 1}));
  }

  static eng::BodyDef Def(uint64_t owner, eng::Vec2 position, eng::BodyType type = eng::BodyType::Dynamic) {
    eng::BodyDef def;
    def.owner = owner;
    def.position = position;
    def.type = type;
    return def;
  }

  struct Thing {
    eng::BodyHandle body;
    eng::ColliderHandle collider;
  };
  // A dynamic body at POSITION with one collider.
  Thing Dynamic(uint64_t owner, eng::Vec2 position, const eng::ColliderDef& collider, float mass = 0) {
    eng::BodyDef def = Def(owner, position);
    def.mass = mass;
    eng::BodyHandle body = world.CreateBody(def);
    return {body, world.AddCollider(body, collider)};
  }

  // Steps COUNT times and gathers every report.
  std::vector<eng::ContactReport> Run(int count) {
    std::vector<eng::ContactReport> all;
    for (int i = 0; i < count; ++i) {
      world.Step(kDt);
      for (auto& r : world.TakeReports()) all.push_back(std::move(r));
    }
    return all;
  }

  // Steps until COLLIDER gets a report of kind EVENT (at most 500 steps).
  std::optional<eng::ContactReport> RunUntil(uint64_t collider, eng::ContactEvent event) {
    for (int i = 0; i < 500; ++i) {
      world.Step(kDt);
      for (auto& r : world.TakeReports()) {
        if (r.collider == collider && r.event == event) return r;
      }
    }
    return std::nullopt;
  }

  static std::vector<eng::ContactReport> Of(const std::vector<eng::ContactReport>& reports, uint64_t collider) {
    std::vector<eng::ContactReport> out;
    for (const auto& r : reports) {
      if (r.collider == collider) out.push_back(r);
    }
    return out;
  }

  static float ImpulseSum(const eng::ContactReport& r) {
    float sum = 0;
    for (const auto& p : r.points) sum += p.normalImpulse;
    return sum;
  }

  eng::PhysicsWorld world;
  eng::BodyHandle ground;
};
