#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/physics/collider_2d.h"

namespace game {

class collectable;
class PlayerControl;

// The reach zone of a world item: while the submarine (tag "Player") is inside, the
// marker picture shows and the item is listed in the submarine's WhatToCollect.
// Its trigger collider may sit on the item's own object or on a child of it (a child
// on a layer of its own keeps torpedoes and blasts from reacting to the zone).
class ItemsMarker : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Image;
  // Its place in the submarine's WhatToCollect, -1 while not listed.
  int ImInCollection = -1;

  // The marker of the world item that carries ITEM (on it or on a child).
  static ItemsMarker* Of(const collectable& item);

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

  static void Fields(eng::TypeBuilder<ItemsMarker>& t);

 private:
  eng::Ref<collectable> Im_collect;
  eng::Ref<PlayerControl> Pl;
};

}  // namespace game
