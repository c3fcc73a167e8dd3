// Tyre marks and particles of each wheel, from the controller's contact and slip data.
#include "vehicle/VTyreParticles.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/GroundMaterial.h"
#include "vehicle/TireMarksRenderer.h"
#include "vehicle/TireParticleEmitter.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

void VTyreParticles::OnEnable() {
  m_vehicle = GetComponent<Torv_CarControllerV3>();
  // Combined slip and the downforce ratio drive both marks and particles.
  if (m_vehicle) m_vehicle->computeExtendedTireData = true;
  // Its own numbers, so that smoke never shifts the game's random draws.
  m_rng.Seed(Engine::Current().Options().seed, kRandomStream);
}

void VTyreParticles::Update() {
  // A bus frozen by its pause has its controller switched off: its wheel records are stale.
  if (!m_vehicle || m_vehicle->paused() || !m_vehicle->IsActiveAndEnabled()) return;
  const size_t wheels = m_vehicle->wheelData().size();
  // Records are matched to wheels by index, so a changed wheel count starts them all afresh.
  if (m_fxData.size() != wheels) m_fxData.assign(wheels, TireFxData{});
  const float dt = Time::DeltaTime();
  for (size_t i = 0; i < wheels; ++i) {
    UpdateTireMarks(i, m_fxData[i], dt);
    UpdateTireParticles(i, m_fxData[i], dt);
  }
}

void VTyreParticles::UpdateTireMarks(size_t wheel, TireFxData& fx, float frameTime) {
  const Torv_CarControllerV3::WheelData& wd = m_vehicle->wheelData()[wheel];
  // A running strip waits out the interval; a new strip or a lift-off is handled at once. With
  // frames of 0.0167 s the stored time goes 0, 0.0167, 0.0333, so a mark falls on every third
  // frame.
  if (fx.lastMarksIndex != -1 && wd.grounded && fx.marksDelta < updateInterval) {
    fx.marksDelta += frameTime;
    return;
  }
  const float dt = fx.marksDelta != 0.0f ? fx.marksDelta : frameTime;
  fx.marksDelta = 0.0f;
  const Collider* ground = wd.hit.collider;
  // Ground with a rigid body can move away from under its marks, so the strip ends there as it
  // does in the air.
  if (!wd.grounded || (ground && ground->attachedRigidbody())) {
    fx.lastMarksIndex = -1;
    return;
  }
  TireMarksRenderer* r = wd.groundMaterial ? wd.groundMaterial->marksRenderer : nullptr;
  // An index refers to a mark in one renderer, so another ground material has to start a new
  // strip.
  if (r != fx.lastRenderer) {
    fx.lastRenderer = r;
    fx.lastMarksIndex = -1;
  }
  if (!r) return;
  const WheelCollider* col = wd.collider.Get();
  // With intensity 1, a downforce ratio of 1 gives half pressure and 2 gives full.
  const float pressure = Mathf::Clamp01(intensity * wd.downforceRatio * 0.5f);
  const float skid = Mathf::InverseLerp(minSlip, maxSlip, wd.combinedTireSlip);
  Vector3 point = wd.rayHit.point + wd.velocity * dt;
  if (col) point -= col->transform->Right() * col->center.x;
  // Passing the previous index in and keeping the returned one links the marks into a strip.
  fx.lastMarksIndex =
      r->AddMark(point, wd.rayHit.normal, pressure, skid, tireWidth, fx.lastMarksIndex);
}

void VTyreParticles::UpdateTireParticles(size_t wheel, TireFxData& fx, float dt) {
  const Torv_CarControllerV3::WheelData& wd = m_vehicle->wheelData()[wheel];
  if (!wd.grounded) {
    fx.lastParticleTime = -1.0f;
    // The build-up drains in real time instead of being cleared, so a short hop does not reset the
    // smoke.
    fx.slipTime = std::max(0.0f, fx.slipTime - dt);
    return;
  }
  TireParticleEmitter* e = wd.groundMaterial ? wd.groundMaterial->particleEmitter : nullptr;
  if (e != fx.lastEmitter) {
    fx.lastEmitter = e;
    fx.lastParticleTime = -1.0f;
  }
  if (!e) {
    fx.slipTime = std::max(0.0f, fx.slipTime - dt);
    return;
  }
  const WheelCollider* col = wd.collider.Get();
  const Transform* node = col ? col->transform : transform;
  // The spawn point is lifted by half the tyre width and scattered within a sphere one tyre width
  // in radius.
  const Vector3 position =
      wd.rayHit.point + node->Up() * (tireWidth * 0.5f) + m_rng.InsideUnitSphere() * tireWidth;
  const float pressure = Mathf::Clamp01(wd.downforceRatio);
  const float skid = Mathf::InverseLerp(minSlip, maxSlip, wd.combinedTireSlip);
  if (skid > 0.0f && e->mode == TireParticleEmitter::Mode::PressureAndSkid) {
    // Load and slip scale the build-up: half pressure at half skid adds 0.25 s per second.
    fx.slipTime += pressure * skid * dt;
  } else {
    fx.slipTime -= dt;
  }
  // The cap of 10 lies above the 6 at which the ramp is full, so after a long skid the ramp stays
  // full for up to 4 s of draining.
  fx.slipTime = Mathf::Clamp(fx.slipTime, 0.0f, limitIntensityTime);
  // Smoke builds up over the first seconds of a skid.
  const float ramp = Mathf::InverseLerp(minIntensityTime, maxIntensityTime, fx.slipTime);
  fx.lastParticleTime = e->EmitParticle(position, wd.velocity, node->Forward() * wd.tireSlip.y,
                                        pressure, skid * ramp, fx.lastParticleTime);
}

}  // namespace wh
