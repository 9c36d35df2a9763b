#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/template_library.h"
#include "engine/path/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

// Rules that every sea creature shares. The creature kinds stay separate classes with
// their own field names; the behaviour they have in common lives here once.
namespace game::creatures {

// Creatures count as heading left up to this much rightward speed, so one standing
// still faces left.
inline constexpr float kFacingThreshold = 0.01f;

constexpr bool HeadsLeft(eng::Vec2 desiredVelocity) { return desiredVelocity.x <= kFacingThreshold; }

// Mirrors SPRITE (the art faces right) while AGENT wants to move left or not at all.
// Either may be missing: then nothing changes.
void Face(eng::SpriteRenderer* sprite, const eng::PathAgent* agent);

// A bite: one life off the submarine when COLLISION is with the object tagged
// "Player". True when it bit.
bool BitePlayer(const eng::Collision2D& collision);

// Whether the collision's other side is the submarine (false once that side is gone).
bool IsPlayer(const eng::Collision2D& collision);

// An object that is set and shown (its own active flag).
bool IsShown(const eng::Ref<eng::GameObject>& object);

// Moves EFFECT to POS, turns it to face the world point SHOOT and plays it; a missing
// effect is skipped.
void PlayAt(eng::ParticleSystem* effect, eng::Vec3 pos, eng::Vec3 shoot);

// What the death of a killable fish touches. Any piece may be missing, but a fish with
// no body shown never dies.
struct FishParts {
  eng::Collider2D* collider = nullptr;
  eng::GameObject* picture = nullptr;
  eng::ParticleSystem* boom = nullptr;
  const eng::TemplateRef* reward = nullptr;
  eng::AudioSource* dieSound = nullptr;
};

// Seconds from death until the fish goes, and until its uncollected reward goes.
inline constexpr double kFishGoesAfter = 0.5;
inline constexpr double kRewardGoesAfter = 4.0;

// The damage rule of the five fish: LIVES falls by DAMAGE and, the first time it is at
// or below zero while the body is shown, the fish dies: collider off, body hidden,
// effect, reward at the fish's position, gone after half a second, the death sound
// when sound is on. A fish already dead only loses lives.
void DamageFish(eng::Component& fish, int& lives, int damage, const FishParts& parts);

}  // namespace game::creatures
