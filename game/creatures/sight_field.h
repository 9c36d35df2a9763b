#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

namespace game {

class AreaSee;

// The creatures' sight circles, kept out of the physics world. A sight sees only the
// submarine ("Player") and gratings ("Fence"), yet in the physics broadphase every
// fish's circle would meet the whole crowd around it at every step. Here the circles
// lie side by side in one array, and after each physics step the few objects with
// those tags test them against their colliders in one pass (with so few lookers a
// tree of the circles would cost more to keep than it saves): a circle that touches
// one of them, where it did not at the step before, tells its AreaSee (once per
// circle and object, as a trigger contact would). Which layers see each other
// follows the project's collision matrix.
class SightField : public eng::EngineSystem {
 public:
  // The field of the running engine, or null between engines.
  static SightField* Current();

  SightField();
  ~SightField() override;

  // Puts SIGHT's circle in the field until Remove; returns its place.
  int Add(AreaSee* sight);
  void Remove(int place);

  void FixedStep() override;
  void OnSceneDestroyed(eng::Scene& scene) override;

 private:
  struct Seen {
    eng::Ref<eng::GameObject> object;
    std::uint64_t step = 0;  // the last step the two touched
  };
  struct Entry {
    eng::Ref<AreaSee> sight;
    bool live = false;  // a free place is not
    std::vector<Seen> seen;
  };
  // A place's circle as it stood after this step's physics; a free place's radius is
  // below 0, so that the pass over the circles leaves it out.
  struct Circle {
    eng::Vec2 centre;
    float radius = -1;
  };

  void Look(eng::GameObject& object);
  void Touch(int place, eng::GameObject& object);

  std::vector<Entry> entries_;
  std::vector<Circle> circles_;  // by place, beside entries_
  std::vector<int> free_;
  std::vector<eng::Ref<eng::GameObject>> lookers_;  // this step's "Player" objects, then its "Fence" ones
  std::uint64_t step_ = 0;
};

}  // namespace game
