/*
 * Picks the component to look for by the box's tag. The pointer leads into that component, so
 * writing through it changes the box, and it must not outlive it.
 */
#include "game/weapons/ammunition_count.h"

#include "game/weapons/bullet.h"
#include "game/weapons/e_torpedo.h"
#include "game/weapons/torpedo.h"

namespace game {

int* CountBulletOf(eng::GameObject& box) {
  if (box.CompareTag("Bullet")) {
    if (auto* c = box.GetComponent<Bullet>()) return &c->CountBullet;
  } else if (box.CompareTag("Torpedo")) {
    if (auto* c = box.GetComponent<Torpedo>()) return &c->CountBullet;
  } else if (box.CompareTag("ETorpedo")) {
    if (auto* c = box.GetComponent<ETorpedo>()) return &c->CountBullet;
  }
  return nullptr;
}

}  // namespace game
