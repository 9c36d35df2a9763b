#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/template_library.h"

namespace game {

// A trigger area that releases a shoal while the submarine is inside: every entry
// starts a release of CountFish copies of ItemPrefab, one every half second, at random
// points of the rectangle between MinSpawn and MaxSpawn; leaving stops the release and
// removes every copy still alive.
class RandomSpawner : public eng::Component {
 public:
  eng::TemplateRef ItemPrefab;
  eng::Ref<eng::Transform> ParentFish;
  eng::Vec2 MaxSpawn;
  eng::Vec2 MinSpawn;
  int CountFish = 0;
  std::vector<eng::Ref<eng::GameObject>> CreatingFish;
  // The submarine of the dive, handed over by the dive set-up or by the generator
  // that made this spawner.
  eng::Ref<eng::Transform> TargetPlayer;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

 private:
  eng::Routine CreatFish();
};

}  // namespace game
