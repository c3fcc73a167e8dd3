// Particle emission and motion. Particles live in a vector reserved to maxParticles, so a
// running system does not allocate; dead ones are swapped out. Time is banked each frame and
// simulated when the system is looked at.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace wh {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.017453292f;
// Owed time up to this is one frame of a drawn system (the clock caps a frame at a third of a
// second), simulated in one step as it always was; more is a catch-up, in short steps.
constexpr float kOneFrame = 0.4f;
constexpr float kCatchUpStep = 1.0f / 30.0f;

}  // namespace

void ParticleSystem::EnsureSeeded() {
  // Seeded at the first emission, so a seed set after the component woke still applies.
  if (seeded_ && (randomSeed == 0 || randomSeed == seededWith_)) return;
  seededWith_ = randomSeed != 0 ? randomSeed : Random::Generator().NextUInt();
  rng_.Seed(seededWith_);
  seeded_ = true;
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Play() {
  Settle();
  if (paused_) {
    paused_ = false;
    return;
  }
  if (!playing_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  Settle();
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
  Settle();
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Emit(int count) {
  Settle();
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  Settle();
  for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  EnsureSeeded();
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  // Shape: a local position and direction.
  Vector3 localPos = Vector3::Zero(), localDir = Vector3::Forward();
  switch (shape) {
    case Shape::Point:
      break;
    case Shape::Sphere:
      localPos = rng_.InsideUnitSphere() * shapeRadius;
      localDir = localPos.SqrMagnitude() > 1e-12f ? localPos.Normalized() : rng_.OnUnitSphere();
      break;
    case Shape::Cone: {
      const Vector2 disc = rng_.InsideUnitCircle();
      localPos = Vector3(disc.x, disc.y, 0.0f) * shapeRadius;
      const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * kDegToRad);
      localDir = Vector3(disc.x * spread, disc.y * spread, 1.0f).Normalized();
      break;
    }
    case Shape::Box:
      localPos =
          Vector3((rng_.Value() - 0.5f) * shapeBoxSize.x, (rng_.Value() - 0.5f) * shapeBoxSize.y,
                  (rng_.Value() - 0.5f) * shapeBoxSize.z);
      break;
  }
  const float speed = rng_.Range(startSpeed.min, startSpeed.max);
  Vector3 position = localPos, velocity = localDir * speed;
  if (simulationSpace == SimulationSpace::World) {
    position = transform->TransformPoint(localPos);
    velocity = transform->TransformDirection(localDir) * speed;
  }
  p.position = params && params->position ? *params->position : position;
  p.velocity = params && params->velocity ? *params->velocity : velocity;
  p.startSize =
      params && params->startSize ? *params->startSize : rng_.Range(startSize.min, startSize.max);
  p.startLifetime = params && params->startLifetime
                        ? *params->startLifetime
                        : rng_.Range(startLifetime.min, startLifetime.max);
  if (p.startLifetime <= 0.0f) return;
  p.remainingLifetime = p.startLifetime;
  p.startColor = params && params->startColor ? *params->startColor : startColor;
  p.rotation = params && params->rotation ? *params->rotation
                                          : rng_.Range(startRotation.min, startRotation.max);
  p.angularVelocity = params && params->angularVelocity ? *params->angularVelocity : 0.0f;
  p.randomSeed = params && params->randomSeed ? *params->randomSeed : rng_.NextUInt();
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  Settle();
  Step(dt);
}

void ParticleSystem::Defer(float dt) {
  // A stopped, empty system has nothing to simulate.
  if (paused_ || dt <= 0.0f || (!playing_ && particles_.empty())) return;
  // Seeded when it would first have emitted, so deferring does not move the engine's draws.
  if (playing_ && emitting_ && rateOverTime > 0.0f) EnsureSeeded();
  owed_ += dt;
}

void ParticleSystem::Settle() {
  float owed = owed_;
  owed_ = 0.0f;
  if (owed <= 0.0f) return;
  if (owed <= kOneFrame) return Step(owed);
  const float horizon = Horizon();
  if (owed > horizon) {
    // Whatever would have been emitted before the last lifetime is gone by now: only the cycle
    // and the particles alive now move on over that time.
    const float skipped = owed - horizon;
    if (playing_ && emitting_) AdvanceCycle(skipped);
    emitDebt_ = 0.0f;
    Move(skipped);
    owed = horizon;
  }
  const int steps = static_cast<int>(std::ceil(owed / kCatchUpStep));
  for (int i = 0; i < steps; ++i) Step(owed / static_cast<float>(steps));
}

float ParticleSystem::Horizon() const {
  return std::max({startLifetime.min, startLifetime.max, 0.0f});
}

void ParticleSystem::Step(float dt) {
  if (paused_ || dt <= 0.0f) return;
  if (playing_ && emitting_) EmitOver(AdvanceCycle(dt));
  Move(dt);
}

float ParticleSystem::AdvanceCycle(float dt) {
  // Emit over only the part of the step that lies within the cycle.
  float emitTime = dt;
  time_ += dt;
  if (time_ >= duration) {
    if (looping && duration > 0.0f) {
      time_ = std::fmod(time_, duration);
    } else {
      emitTime = std::max(0.0f, dt - (time_ - duration));
      time_ = duration;
      emitting_ = false;
      playing_ = false;
    }
  }
  return emitTime;
}

void ParticleSystem::EmitOver(float seconds) {
  emitDebt_ += std::max(0.0f, rateOverTime) * seconds;
  const int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) EmitOne(nullptr);
}

void ParticleSystem::Move(float dt) {
  const Vector3 gravity = Vector3::Down() * (kGravity * gravityModifier * dt);
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = p.velocity * keep + gravity;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position
                                                   : transform->TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  return p.startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, p.NormalizedAge());
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  c.a *= Mathf::LerpUnclamped(1.0f, endAlphaMultiplier, p.NormalizedAge());
  return c;
}

Vector3 ParticleSystem::StretchAxis(const Particle& p) const {
  const Vector3 velocity = simulationSpace == SimulationSpace::Local
                               ? transform->TransformDirection(p.velocity)
                               : p.velocity;
  const float speed = velocity.Magnitude();
  if (speed < 1e-6f) return Vector3::Zero();
  return velocity * ((CurrentSize(p) * lengthScale) / speed + velocityScale);
}

std::unique_ptr<Component> ParticleSystem::Clone() const {
  auto copy = std::make_unique<ParticleSystem>();
  copy->duration = duration;
  copy->looping = looping;
  copy->playOnAwake = playOnAwake;
  copy->startLifetime = startLifetime;
  copy->startSpeed = startSpeed;
  copy->startSize = startSize;
  copy->startRotation = startRotation;
  copy->startColor = startColor;
  copy->gravityModifier = gravityModifier;
  copy->drag = drag;
  copy->maxParticles = maxParticles;
  copy->simulationSpace = simulationSpace;
  copy->useUnscaledTime = useUnscaledTime;
  copy->rateOverTime = rateOverTime;
  copy->shape = shape;
  copy->shapeRadius = shapeRadius;
  copy->shapeAngle = shapeAngle;
  copy->shapeBoxSize = shapeBoxSize;
  copy->endSizeMultiplier = endSizeMultiplier;
  copy->endAlphaMultiplier = endAlphaMultiplier;
  copy->renderMode = renderMode;
  copy->lengthScale = lengthScale;
  copy->velocityScale = velocityScale;
  copy->randomSeed = randomSeed;
  copy->material = material;
  copy->SetEnabled(IsEnabled());
  return copy;
}

void ParticleSystem::OnEnable() {
  RenderWorld::Current().Add(this);
  if (playOnAwake && !autoPlayed_) {
    autoPlayed_ = true;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  // A disabled system's clock stands still: what it owes up to now is its last.
  Settle();
  if (auto* world = RenderWorld::Find()) world->Remove(this);
}

}  // namespace wh
