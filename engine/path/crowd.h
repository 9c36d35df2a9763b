#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// The path agents moved by their bodies in one scene, where each stood at the last
// physics step, so that they keep out of each other by steering (they do not collide
// with each other: a crowd's own contacts would cost more than the rest of its step).
// It also spreads the agents' searches after a grid recentres (NextPhase). Every scene
// starts with an empty crowd: agents of a scene gone never push those of the next,
// and the agents of a scene get the same moments however often it is loaded.
class Crowd {
 public:
  // The crowd of the running engine's scene, or null between engines.
  static Crowd* Current();

  // Adds the agent's place (AT, RADIUS) for the next step and returns how fast it
  // should move to get out of the neighbours it overlapped at the last one, at most
  // MAXSPEED. AGENT only tells the agent apart from the others.
  Vec2 Join(const void* agent, Vec2 at, float radius, float maxSpeed);

  // A new agent's moment, 0..1, within a spread of searches: any run of agents that
  // woke one after another lies evenly apart.
  float NextPhase();

 private:
  struct Member {
    Vec2 at;
    float radius;
    std::int32_t x, y;  // the cell
    const void* agent;
  };

  std::size_t Index(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((y - minY_) * width_ + (x - minX_));
  }
  void SparseRow(std::int64_t y, std::int64_t x0, std::int64_t x1, const Member*& first, const Member*& last) const;
  void IndexPrevious();

  double step_ = -1;
  std::vector<Member> previous_, current_, byCell_;
  std::vector<std::uint32_t> starts_;
  bool dense_ = false;
  std::int64_t minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
  float previousReach_ = 0, currentReach_ = 0;  // the largest radius of each
  double phase_ = 0;
};

}  // namespace eng
