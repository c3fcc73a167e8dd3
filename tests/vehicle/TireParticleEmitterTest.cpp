// Tyre particles: how many are due since the last call, how long they live in each mode, how
// they start, and when nothing is emitted.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "vehicle/TireParticleEmitter.h"

namespace wh {
namespace {

using Mode = TireParticleEmitter::Mode;

struct Emitter {
  Engine engine;
  ParticleSystem* particles;
  TireParticleEmitter* emitter;

  Emitter() {
    GameObject* go = GameObject::Create("Smoke");
    particles = go->AddComponent<ParticleSystem>();
    particles->rateOverTime = 0.0f;
    emitter = go->AddComponent<TireParticleEmitter>();
    engine.RunFor(1.0);
  }
  float Emit(float last, float pressure = 1.0f, float intensity = 1.0f, Vector3 wheel = {0, 0, 5},
             Vector3 tire = {0, 0, 3}) {
    return emitter->EmitParticle({1, 0, 2}, wheel, tire, pressure, intensity, last);
  }
  float Now() const { return static_cast<float>(Time::SinceStart()); }
};

TEST(TireParticleEmitterTest, ParticlesFollowTheRateFromTheLastTimeReference) {
  Emitter e;
  e.emitter->emissionRate = 10.0f;
  // A first call counts as one period late, so one particle comes at once.
  const float t = e.Emit(-1.0f);
  EXPECT_EQ(e.particles->ParticleCount(), 1u);
  EXPECT_FLOAT_EQ(t, e.Now());
  // Within the period nothing is due and the reference is handed back unchanged.
  EXPECT_EQ(e.Emit(t), t);
  EXPECT_EQ(e.particles->ParticleCount(), 1u);
  // 0.35 s later three are due.
  const float from = e.Now();
  e.engine.RunFor(0.35);
  const size_t before = e.particles->ParticleCount();
  e.Emit(from);
  EXPECT_EQ(e.particles->ParticleCount(), before + 3);
}

TEST(TireParticleEmitterTest, LifetimeSizeAndVelocityByMode) {
  const struct {
    Mode mode;
    float pressure, intensity;
    Vector3 wheel, tire;
    float lifetime;  // L before the random factor; 0: nothing emitted
  } cases[] = {
      {Mode::PressureAndSkid, 1.0f, 0.5f, {0, 0, 5}, {0, 0, 3}, 3.5f},
      {Mode::PressureAndSkid, 0.5f, 0.0f, {0, 0, 5}, {0, 0, 3}, 0.0f},  // no skid, no smoke
      // Speed 5 + 3 = 8 on the 1..15 ramp: half the lifetime.
      {Mode::PressureAndVelocity, 1.0f, 0.0f, {0, 0, 5}, {0, 0, 3}, 3.5f},
      {Mode::PressureAndVelocity, 1.0f, 1.0f, {0, 0, 0.5f}, {0, 0, 0}, 0.0f},  // too slow
  };
  for (const auto& c : cases) {
    Emitter e;
    e.emitter->mode = c.mode;
    const float t = e.Emit(-1.0f, c.pressure, c.intensity, c.wheel, c.tire);
    if (c.lifetime == 0.0f) {
      EXPECT_EQ(t, -1.0f);
      EXPECT_EQ(e.particles->ParticleCount(), 0u);
      continue;
    }
    ASSERT_EQ(e.particles->ParticleCount(), 1u);
    const ParticleSystem::Particle& p = e.particles->Particles()[0];
    EXPECT_GE(p.startLifetime, 0.6f * c.lifetime);
    EXPECT_LE(p.startLifetime, 1.4f * c.lifetime);
    const float share = p.startLifetime / e.emitter->maxLifetime;
    EXPECT_GE(p.startSize, 0.8f * share - 1e-5f);
    EXPECT_LE(p.startSize, 1.4f * share + 1e-5f);
    EXPECT_LT(Vector3::Distance(p.velocity, c.wheel * 0.9f + c.tire * 0.5f), 1e-5f);
    EXPECT_EQ(p.position, Vector3(1, 0, 2));
    EXPECT_EQ(p.angularVelocity, 0.0f);
    EXPECT_EQ(p.startColor, Color::White());
  }
}

TEST(TireParticleEmitterTest, RandomColoursBlendTheTwoAndAnInactiveEmitterEmitsNothing) {
  Emitter e;
  e.emitter->randomColor = true;
  e.emitter->Color1 = Color(1, 0, 0, 1);
  e.emitter->Color2 = Color(0, 0, 1, 1);
  e.emitter->emissionRate = 100.0f;
  const float from = e.Now();
  e.engine.RunFor(0.5);
  e.Emit(from);
  ASSERT_GT(e.particles->ParticleCount(), 20u);
  bool mixed = false;
  for (const auto& p : e.particles->Particles()) {
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-5f);
    mixed = mixed || (p.startColor.r > 0.05f && p.startColor.b > 0.05f);
  }
  EXPECT_TRUE(mixed);

  e.emitter->SetEnabled(false);
  EXPECT_EQ(e.Emit(-1.0f), -1.0f);
}

}  // namespace
}  // namespace wh
