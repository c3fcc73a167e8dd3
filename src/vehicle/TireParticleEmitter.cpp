// Tyre particles: how many are due, how long they live and how they start.
#include "vehicle/TireParticleEmitter.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace wh {

void TireParticleEmitter::OnEnable() {
  m_particles = GetComponent<ParticleSystem>();
  // Its own numbers, so that smoke never shifts the game's random draws.
  m_rng.Seed(Engine::Current().Options().seed, kRandomStream);
}

float TireParticleEmitter::EmitParticle(const Vector3& position, const Vector3& wheelVelocity,
                                        const Vector3& tireVelocity, float pressureRatio,
                                        float intensityRatio, float lastParticleTime) {
  if (!IsActiveAndEnabled() || emissionRate <= 0.0f) return -1.0f;
  const float now = static_cast<float>(Time::SinceStart());
  // A negative reference is set one emission period back, so a wheel that has just begun emitting
  // has about one particle due at once instead of waiting a full period.
  const float t0 = lastParticleTime < 0.0f ? now - 1.0f / emissionRate : lastParticleTime;
  // At 10 particles a second, 0.35 s since the reference gives 3.5, so 3 are due. Below one, the
  // reference goes back unchanged and time adds up over calls.
  const int n = static_cast<int>(std::floor((now - t0) * emissionRate));
  if (n < 1) return t0;

  float lifetime = 0.0f;
  if (mode == Mode::PressureAndSkid) {
    lifetime = maxLifetime * pressureRatio * intensityRatio;
  } else {
    const float speed = wheelVelocity.Magnitude() + tireVelocity.Magnitude();
    lifetime = maxLifetime * pressureRatio * Mathf::InverseLerp(minVelocity, maxVelocity, speed);
  }
  // Returning -1 drops the reference, so the next call starts afresh rather than emitting a burst
  // for the idle time.
  if (lifetime <= 0.0f) return -1.0f;

  if (m_particles) {
    ParticleSystem::EmitParams& p = m_emitParams;
    p.position = position;
    p.velocity = wheelVelocity * 0.9f + tireVelocity * tireVelocityRatio;
    p.angularVelocity = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float life = lifetime * m_rng.Range(0.6f, 1.4f);
      p.rotation = m_rng.Range(0.0f, 360.0f);
      p.startLifetime = life;
      // Size follows life as a share of the maximum; the return above guarantees that maxLifetime
      // is not zero here.
      p.startSize = life / maxLifetime * m_rng.Range(0.8f, 1.4f);
      p.startColor = randomColor ? Color::Lerp(Color1, Color2, m_rng.Value()) : Color1;
      p.randomSeed = static_cast<uint32_t>(m_rng.Range(0, 20000));
      m_particles->Emit(p, 1);
    }
  }
  // The new reference lies up to emissionShuffle periods around now: at rate 10 and shuffle 0.5,
  // within 0.05 s.
  return now + m_rng.Range(-emissionShuffle, emissionShuffle) / emissionRate;
}

}  // namespace wh
