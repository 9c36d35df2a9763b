/*
 * Emits, moves and draws particles held in one list in world or local space. Play, Pause and Stop
 * set the state of this system and of those on the objects below it, and Update then does the work
 * each frame: it first moves the living particles, then emits new ones over the time that passed.
 * StartRun resets the clock and the random sequence whenever a stopped system is played or paused.
 * The update hook sleeps while nothing can move, so code that adds particles or starts playing has
 * to wake it.
 */
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_device.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;
// A cycle of no length would never end a frame's emission loop.
constexpr float kMinDuration = 1e-3f;

Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The SplitMix64 generator: the state advances by a fixed step and is then mixed, so the same
// starting state repeats the same sequence.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// A range with equal ends is written as a single number, which Read turns back into the same
// range.
Json FieldCodec<FloatRange>::Write(FloatRange r) { return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max}); }

void FieldCodec<FloatRange>::Read(FloatRange& out, const Json& j, ReadContext& ctx) {
  float a = 0, b = 0;
  if (detail::FiniteFloat(j, a)) {
    out = FloatRange(a);
    return;
  }
  if (j.is_array() && j.size() == 2 && detail::FiniteFloat(j[0], a) && detail::FiniteFloat(j[1], b) && a <= b) {
    out = {a, b};
    return;
  }
  ctx.Fail("a number or a range [min, max] with min <= max", j);
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result is at least 0 and stays
// below 1; the largest is 16777215 / 16777216.
float ParticleSystem::Random() { return static_cast<float>(SplitMix(random_) >> 40) / static_cast<float>(1 << 24); }

// Visits this system first, then the systems on all objects below. Other systems on this same
// object are not visited.
template <class F>
void ParticleSystem::ForEachInEffect(F f) {
  f(*this);
  std::vector<Transform*> pending(transform()->children().begin(), transform()->children().end());
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    for (ParticleSystem* ps : t->gameObject()->GetComponents<ParticleSystem>()) f(*ps);
    pending.insert(pending.end(), t->children().begin(), t->children().end());
  }
}

void ParticleSystem::StartRun() {
  ++runs_;
  // A seed other than 0 makes every run alike; with 0 the object's serial and the run count make
  // runs differ. The step through uint32_t keeps a negative seed from being sign-extended.
  uint64_t base = seed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(seed)) : serial() * 0x2545F4914F6CDD1Dull + runs_;
  random_ = base;
  time_ = 0;
  rateCarry_ = 0;
  emitting_ = true;
  // Without this the first frame would spread its particles along the way from wherever the object
  // was when it last emitted.
  lastEmitterAt_ = transform()->position().xy();
}

void ParticleSystem::Play() {
  ForEachInEffect([](ParticleSystem& ps) {
    // A paused system skips StartRun and so goes on with its clock and random sequence where they
    // were.
    if (ps.state_ == State::Stopped) ps.StartRun();
    ps.state_ = State::Playing;
    ps.WakeHook(HookUpdate);
  });
}

void ParticleSystem::Stop() {
  ForEachInEffect([](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    ps.emitting_ = false;
    ps.WakeHook(HookUpdate);  // the live particles move on
  });
}

void ParticleSystem::StopAndClear() {
  Stop();
  Clear();
}

void ParticleSystem::Pause() {
  ForEachInEffect([](ParticleSystem& ps) {
    // Paused before it ever played: Play then starts from the beginning.
    if (ps.state_ == State::Stopped) ps.StartRun();
    ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear() {
  ForEachInEffect([](ParticleSystem& ps) { ps.particles_.clear(); });
}

// Works in any state and leaves the state as it is; in a paused system the new particles stand
// still until Play or Stop.
void ParticleSystem::Emit(int count) {
  Vec2 at = transform()->position().xy();
  Vec2 gravity = Gravity();
  for (int i = 0; i < count; ++i) Spawn(0, at, gravity);
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position).xy();
}

Vec2 ParticleSystem::Gravity() const {
  Vec2 g{0, -kGravity * gravityModifier};
  if (simulationSpace == SimulationSpace::World || gravityModifier == 0) return g;
  // Particles kept in local space fall along the world's down, whatever the object's pose.
  const Transform* t = transform();
  Vec3 origin = t->position();
  // Subtracting the transformed origin leaves only turn and scale. On an object turned 90 degrees
  // anticlockwise, a pull of (0, -9.81) becomes (-9.81, 0) in local space.
  return (t->InverseTransformPoint(origin + Vec3(g)) - t->InverseTransformPoint(origin)).xy();
}

void ParticleSystem::Spawn(float age, Vec2 emitterAt, Vec2 gravity) {
  if (particleCount() >= maxParticles) return;
  Particle p;
  // The order of the random draws is part of what a seed means: moving or adding one changes every
  // seeded effect.
  p.lifetime = startLifetime.At(Random());
  p.size = startSize.At(Random());
  float speed = startSpeed.At(Random());
  Vec2 offset, heading;
  switch (shape) {
    case ParticleShape::Point:
      heading = Rotated({1, 0}, Random() * 360);
      break;
    case ParticleShape::Cone:
      // The draw is mapped to -1 up to 1, so angle is the spread to each side: 25 covers 50
      // degrees in all.
      heading = Rotated(direction.Normalized(), (Random() * 2 - 1) * angle);
      break;
    case ParticleShape::Circle: {
      float along = Random() * 360;
      // The square root spreads particles evenly over the area: a quarter of the draws fall within
      // half the radius, which holds a quarter of the disc. The heading points outwards along the
      // same angle.
      offset = Rotated({radius * std::sqrt(Random()), 0}, along);
      heading = Rotated({1, 0}, along);
      break;
    }
  }
  if (simulationSpace == SimulationSpace::World) {
    // Offsets and headings turn, scale and mirror with the object.
    const Transform* t = transform();
    Vec2 origin = t->TransformPoint({}).xy();
    offset = t->TransformPoint(offset).xy() - origin;
    // Normalised again so that the object's scale changes the direction at most, not the speed.
    heading = (t->TransformPoint(heading).xy() - origin).Normalized();
    p.position = emitterAt + offset;
  } else {
    p.position = offset;
  }
  p.velocity = heading * speed;
  // A lifetime shorter than the time since birth ends within this frame, so the particle is never
  // stored.
  if (age >= p.lifetime) return;
  // Particles born during the frame have already lived part of it.
  p.velocity += gravity * age;
  p.position += p.velocity * age;
  p.age = age;
  particles_.push_back(p);
  WakeHook(HookUpdate);
}

void ParticleSystem::Simulate(float dt, Vec2 gravity) {
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Survivors move down over the expired ones in the same list and keep their order. The write
    // position never passes the read position, so no unread particle is overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

void ParticleSystem::EmitOver(float dt, Vec2 gravity) {
  Vec2 from = lastEmitterAt_, to = transform()->position().xy();
  lastEmitterAt_ = to;
  const float cycle = std::max(duration, kMinDuration);
  float done = 0;  // seconds of this frame already emitted over
  while (emitting_ && done < dt) {
    float t0 = time_;
    // Cuts the frame at the end of a cycle: with a cycle of 1 s, time_ at 0.9 and a frame of 0.3
    // s, a looping system emits over 0.1 s and then over 0.2 s of the next cycle.
    float span = std::min(dt - done, cycle - t0);
    float t1 = t0 + span;
    // A particle born at frame time s has lived dt - s by the end of the frame; in world
    // space it starts where the object was at s.
    auto born = [&](float atCycle) {
      float s = done + (atCycle - t0);
      Vec2 at = dt > 0 ? from + (to - from) * (s / dt) : to;
      Spawn(dt - s, at, gravity);
    };
    // The start of the span counts and its end does not, so a burst on the border of two spans
    // fires once.
    for (const ParticleBurst& b : bursts)
      if (b.time >= t0 && b.time < t1)
        for (int i = 0; i < b.count; ++i) born(b.time);
    // The fraction carries over to later frames: at 10 a second and 0.016 s a frame, 0.16 is added
    // each time, and the seventh frame emits one particle and keeps 0.12.
    rateCarry_ += rateOverTime * span;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= n;
    // Places births in the middle of equal slices: two over 0.2 s are born 0.05 s and 0.15 s into
    // the span.
    for (int i = 0; i < n; ++i) born(t0 + span * (i + 0.5f) / n);
    done += span;
    time_ = t1;
    // The tolerance closes a cycle that rounding left a hair short, instead of leaving a tiny span
    // for another pass.
    if (time_ >= cycle - 1e-6f) {
      time_ = 0;
      if (!loop) {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (!playOnAwake) return;
  particles_.clear();
  // Play starts a new run only from Stopped, so this forces one when the component is enabled.
  state_ = State::Stopped;
  Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  particles_.clear();
  state_ = State::Stopped;
  emitting_ = false;
}

void ParticleSystem::Update() {
  // Paused, or stopped with nothing left to move: no frame calls until Play or Emit.
  if (state_ == State::Paused || (state_ == State::Stopped && particles_.empty())) {
    SleepHook(HookUpdate);
    return;
  }
  float dt = Time::deltaTime();
  if (!(dt > 0)) return;
  Vec2 gravity = Gravity();
  // Moves the old particles before emitting, because Spawn already advances new ones to the end of
  // the frame and they would otherwise move twice.
  Simulate(dt, gravity);
  if (state_ == State::Playing) {
    EmitOver(dt, gravity);
    // The system counts as playing until its last particle is gone. A call to Stop leaves Playing
    // at once, so destroyWhenDone acts only on an effect that ran out by itself.
    if (!emitting_ && particles_.empty()) {
      state_ = State::Stopped;
      if (destroyWhenDone && !loop) Destroy(gameObject());
    }
  }
}

void ParticleSystem::Draw(RenderDevice& device, const CameraView& view) {
  if (particles_.empty()) return;
  const float ppu = view.pixelsPerUnit;
  const float grow = std::max(sizeOverLifetime.x, sizeOverLifetime.y);
  if (!sprite) {
    for (const Particle& p : particles_) {
      float t = p.age / p.lifetime;
      float diameter = p.size * Mathf::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t) * ppu;
      device.FillCircle(view.ToPixel(WorldPosition(p)), diameter * 0.5f, Color::Lerp(startColor, endColor, t));
    }
    return;
  }
  Vec2 art = sprite.naturalSize();
  if (!(art.x > 0) || !(art.y > 0)) return;
  float aspect = art.y / art.x;
  // One raster, at the largest size any particle can take, serves every particle.
  float widest = std::max(startSize.min, startSize.max) * grow * ppu;
  TextureRegion region = device.Textures().GetRegion(sprite.path(), widest, widest * aspect);
  SetBatchKey(region.page);
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    float w = p.size * Mathf::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t) * ppu;
    Vec2 at = view.ToPixel(WorldPosition(p));
    if (!view.Touches(at, w)) continue;
    device.DrawRegion(region, at, {w, w * aspect}, 0, false, false, Color::Lerp(startColor, endColor, t));
  }
}

SHEEP_RECORD(ParticleBurst, [](TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time);
  t.Field("count", &ParticleBurst::count);
});

// The clock, the state and the live particles are not fields, so they are not part of the data.
// The methods named at the end take no arguments and can be called by name.
SHEEP_COMPONENT(ParticleSystem, [](TypeBuilder<ParticleSystem>& t) {
  t.Base<Renderer>();
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("bursts", &ParticleSystem::bursts);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("angle", &ParticleSystem::angle);
  t.Field("radius", &ParticleSystem::radius);
  t.Field("direction", &ParticleSystem::direction);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("sprite", &ParticleSystem::sprite);
  t.Field("seed", &ParticleSystem::seed);
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("StopAndClear", &ParticleSystem::StopAndClear);
  t.Method("Pause", &ParticleSystem::Pause);
  t.Method("Clear", &ParticleSystem::Clear);
});

}  // namespace eng
