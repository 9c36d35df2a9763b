#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

// A value picked at random between MIN and MAX; reads from a number (both ends) or
// [min, max].
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a plain number is a range of one value
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float At(float t) const { return min + (max - min) * t; }
};

template <>
struct FieldCodec<FloatRange> : PlainCopy<FloatRange> {
  static void Read(FloatRange& out, const Json& j, ReadContext& ctx);
  static Json Write(FloatRange r);
};

// COUNT particles at once, TIME seconds into every cycle.
struct ParticleBurst {
  static constexpr bool kIsRecord = true;
  float time = 0;
  int count = 0;
};

// Where particles start and which way they go, in the object's local space:
// Point: at the origin, in every direction; Cone: at the origin, within ANGLE degrees
// either side of DIRECTION; Circle: anywhere inside RADIUS, away from the centre.
enum class ParticleShape { Point, Cone, Circle };
template <>
struct EnumNames<ParticleShape> {
  static constexpr std::array<const char*, 3> names{"Point", "Cone", "Circle"};
};

// Local: particles move with the object once emitted; World: they stay where they were
// emitted while the object moves on.
enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::array<const char*, 2> names{"Local", "World"};
};

// A small particle effect: filled circles, or a sprite per particle. It emits
// rateOverTime particles a second and its bursts over cycles of DURATION seconds
// (repeated while LOOP is set), and simulates them in Update with the scaled frame time,
// so they stand still at time scale 0.
//
// States: stopped, playing (emitting until a cycle ends with LOOP off), paused
// (nothing moves). A stopped system still moves its live particles until they die.
// Play, Stop, StopAndClear, Pause and Clear also act on the particle systems of the
// object's descendants, so that an effect made of several plays as one.
// The random numbers come from SEED (0: one fixed per system from its creation order),
// drawn afresh at every Play from the stopped state: runs are repeatable.
class ParticleSystem : public Renderer {
 public:
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;  // plays (from a clean start) whenever it is enabled
  // A one-off effect (a blast) removes its object once it has played out.
  bool destroyWhenDone = false;
  FloatRange startLifetime{1};
  FloatRange startSpeed{1};     // world units per second
  FloatRange startSize{0.2f};   // diameter of a circle, width of a sprite
  Vec2 sizeOverLifetime{1, 1};  // size factor at birth and at death, linear between
  Color startColor;             // colour at birth and at death, linear between
  Color endColor;
  float gravityModifier = 0;  // times 9.81 units/s² downward in the world
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25;
  float radius = 1;
  Vec2 direction{0, 1};  // the cone's axis in local space; up by default
  // Sizes and speeds are in world units whatever the object's scale (which does move
  // and mirror particles kept in local space).
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  Sprite sprite;  // none: filled circles
  int seed = 0;

  struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age = 0, lifetime = 1, size = 1;
  };

  // Starts a run from the stopped state, resumes a paused one, or goes on playing.
  void Play();
  // Stops emitting; live particles move on until they die.
  void Stop();
  void StopAndClear();
  // Freezes emission and particles until Play.
  void Pause();
  // Removes the live particles; the state stays.
  void Clear();
  // COUNT particles now, whatever the state (up to maxParticles).
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing, or particles left.
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Vec2 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEachInEffect(F f);
  void StartRun();
  void Simulate(float dt, Vec2 gravity);
  void EmitOver(float dt, Vec2 gravity);
  void Spawn(float age, Vec2 emitterAt, Vec2 gravity);
  Vec2 Gravity() const;
  float Random();

  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  uint64_t random_ = 0;
  uint64_t runs_ = 0;
  Vec2 lastEmitterAt_;
  std::vector<Particle> particles_;
};

}  // namespace eng
