// Billboard particles: a main module (lifetime, speed, size, colour, rotation, gravity), an
// emission rate, an emitter shape, fading over the lifetime, and direct emission with given
// values (tyre smoke). The simulation is lazy: the render world only banks each frame's time,
// and the system catches up when something looks at it (the renderer drawing it, a reader of its
// particles or state), so a system nobody draws (headless, or no camera) costs nearly nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"

namespace wh {

class Material;

class ParticleSystem : public Component {
 public:
  // A random value from min to max (both included); equal ends give a constant.
  struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
  };
  enum class Shape { Point, Sphere, Cone, Box };
  enum class SimulationSpace { Local, World };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float rotation = 0.0f;         // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    Color startColor = Color::White();
    uint32_t randomSeed = 0;
    // 0 at birth, 1 at death.
    float NormalizedAge() const {
      return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
  };

  // Values for Emit(params, count); unset ones come from the system's own settings.
  struct EmitParams {
    std::optional<Vector3> position;  // in the simulation space
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
    std::optional<float> rotation;
    std::optional<float> angularVelocity;
    std::optional<uint32_t> randomSeed;
  };

  // Main module.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  MinMax startLifetime{5.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  MinMax startRotation{0.0f};
  Color startColor = Color::White();
  // Multiples of 9.81 m/s² pulling down.
  float gravityModifier = 0.0f;
  // Share of its speed a particle loses per second in the air (smoke and dust left behind a
  // moving wheel); 0 keeps it.
  float drag = 0.0f;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::World;
  bool useUnscaledTime = false;
  // Emission.
  float rateOverTime = 10.0f;
  // Shape, in the object's local space (cones and boxes emit along its forward axis).
  Shape shape = Shape::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;
  Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};
  // Over the lifetime, size and alpha go linearly from 1 to these factors.
  float endSizeMultiplier = 1.0f;
  float endAlphaMultiplier = 1.0f;
  // How a particle is drawn: a quad facing the eye, or one stretched along its velocity (rain
  // streaks), `lengthScale` times its size plus `velocityScale` seconds of its travel long.
  enum class RenderMode { Billboard, Stretch };
  RenderMode renderMode = RenderMode::Billboard;
  float lengthScale = 1.0f;
  float velocityScale = 0.0f;
  // Seed for a repeatable system; 0 draws one from the engine's random generator.
  uint32_t randomSeed = 0;
  // Billboard material; null draws soft white discs.
  std::shared_ptr<Material> material;

  void Play();
  // Stops emitting; live particles run out unless `clear`.
  void Stop(bool clear = false);
  void Pause();
  void Clear() {
    Settle();
    particles_.clear();
  }
  bool IsPlaying() const { return Settled().playing_ && !paused_; }
  bool IsEmitting() const { return Settled().playing_ && emitting_; }
  bool IsPaused() const { return paused_; }
  // Playing or still showing particles.
  bool IsAlive() const { return Settled().playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float PlaybackTime() const { return Settled().time_; }

  void Emit(int count);
  void Emit(const EmitParams& params, int count);
  // Advances the system by dt seconds now (after any time still owed).
  void Simulate(float dt);
  // Owes the system dt seconds, simulated when it is next looked at (the render world does it
  // every frame). Time owed beyond the particles' lifetimes is skipped: what was emitted then has
  // died, so the catch-up only replays the last lifetime, in short steps, and looks settled.
  void Defer(float dt);
  // Simulates the time owed. Every reader does it itself; the renderer calls it before drawing.
  void Settle();
  // Seconds owed and not yet simulated.
  float DeferredTime() const { return owed_; }

  size_t ParticleCount() const { return Settled().particles_.size(); }
  const std::vector<Particle>& Particles() const { return Settled().particles_; }
  // A particle's position, size and colour as drawn now.
  Vector3 WorldPosition(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;
  // A stretched particle's length along its world velocity, from tail to head.
  Vector3 StretchAxis(const Particle& p) const;

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Reading is settling: the simulated state is a function of the time owed, so a const reader
  // may bring it up to date (components are never const objects).
  const ParticleSystem& Settled() const {
    if (owed_ > 0.0f) const_cast<ParticleSystem*>(this)->Settle();
    return *this;
  }
  void EnsureSeeded();
  void EmitOne(const EmitParams* params);
  void Step(float dt);
  // Moves the cycle on by dt; returns the part of dt in which the system still emitted.
  float AdvanceCycle(float dt);
  void EmitOver(float seconds);
  void Move(float dt);
  // The longest a particle from the system's own emission lives.
  float Horizon() const;

  std::vector<Particle> particles_;
  Rng rng_;
  bool seeded_ = false;
  uint32_t seededWith_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool autoPlayed_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  float owed_ = 0.0f;
};

}  // namespace wh
