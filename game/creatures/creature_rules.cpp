/*
 * Holds the behaviour the creature classes call into: facing, biting, playing an effect at a
 * point, and dying. The functions keep no state of their own; a fish's life count and parts stay
 * in its class and are passed in for each call.
 */
#include "game/creatures/creature_rules.h"


#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "game/core/manager_game.h"
#include "game/core/tags.h"
#include "game/submarine/player_control.h"

namespace game::creatures {

void Face(eng::SpriteRenderer* sprite, const eng::PathAgent* agent) {
  if (!sprite || !agent) return;
  sprite->flipX = HeadsLeft(agent->desiredVelocity());
}

bool IsPlayer(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  return other && other->CompareTag(Tags::Player);
}

bool BitePlayer(const eng::Collision2D& collision) {
  if (!IsPlayer(collision)) return false;
  PlayerControl* player = collision.gameObject()->GetComponent<PlayerControl>();
  // The tag alone is not enough: an object tagged as the player but without a PlayerControl takes
  // no bite, and callers get false.
  if (!player) return false;
  player->GetDamage(1);
  return true;
}

bool IsShown(const eng::Ref<eng::GameObject>& object) {
  eng::GameObject* o = object.Get();
  return o && o->activeSelf();
}

void PlayAt(eng::ParticleSystem* effect, eng::Vec3 pos, eng::Vec3 shoot) {
  if (!effect) return;
  effect->transform()->SetPosition(pos);
  effect->transform()->LookAt(shoot.xy());
  effect->Play();
}

void DamageFish(eng::Component& fish, int& lives, int damage, const FishParts& parts) {
  lives -= damage;
  // The shown picture doubles as the "still alive" mark, and hiding it below makes death happen
  // once. With lives 2, a hit of 3 gives -1 and kills; a further hit of 1 gives -2 and stops here.
  if (lives > 0 || !parts.picture || !parts.picture->activeSelf()) return;
  if (parts.collider) parts.collider->SetEnabled(false);
  parts.picture->SetActive(false);
  if (parts.boom) parts.boom->Play();
  eng::GameObject* reward = nullptr;
  if (parts.reward && *parts.reward) reward = eng::Instantiate(*parts.reward, fish.transform()->position(), 0);
  // The delay keeps the fish's object in place for the sound started below.
  eng::Destroy(fish.gameObject(), kFishGoesAfter);
  if (reward) eng::Destroy(reward, kRewardGoesAfter);
  if (parts.dieSound && ManagerGame::SoundGame) parts.dieSound->Play();
}

}  // namespace game::creatures
