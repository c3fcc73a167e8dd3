// Tyre smoke or dust of one kind of ground: a scene component beside a particle system that
// wheels feed through their ground material. The emission rate is kept per wheel by the time
// reference each call hands back.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/render/ParticleSystem.h"

namespace wh {

class TireParticleEmitter : public Behaviour {
 public:
  enum class Mode { PressureAndSkid = 0, PressureAndVelocity = 1 };

  Mode mode = Mode::PressureAndSkid;
  // Particles per second.
  float emissionRate = 10.0f;
  // Random spread of the next emission time, in emission periods.
  float emissionShuffle = 0.0f;
  float maxLifetime = 7.0f;
  float minVelocity = 1.0f;
  float maxVelocity = 15.0f;
  float tireVelocityRatio = 0.5f;
  Color Color1 = Color::White();
  Color Color2 = Color(0.5f, 0.5f, 0.5f, 1.0f);
  bool randomColor = false;

  // Emits the particles due since `lastParticleTime` (-1: none yet) and returns the time
  // reference for the next call, or -1 when nothing can be emitted.
  float EmitParticle(const Vector3& position, const Vector3& wheelVelocity,
                     const Vector3& tireVelocity, float pressureRatio, float intensityRatio,
                     float lastParticleTime);

  ParticleSystem* Particles() const { return m_particles; }

 protected:
  void OnEnable() override;

 private:
  static constexpr uint64_t kRandomStream = 2606;

  ParticleSystem* m_particles = nullptr;
  Rng m_rng;
  ParticleSystem::EmitParams m_emitParams;
};

}  // namespace wh
