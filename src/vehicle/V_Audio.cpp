// The bus's continuous sounds, recomputed every frame, and what the physics step reports: wheel
// bumps and impacts.
#include "vehicle/V_Audio.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleSoundOps.h"

namespace wh {

using namespace VehicleSoundOps;

namespace {

// Radians per second to revolutions per minute, as the wheel speed is read.
constexpr float kRadiansPerSecondToRpm = 57.29578f / 6.0f;
// Physics time between two bumps of one wheel.
constexpr float kMinBumpInterval = 0.03f;

// Ground without a material counts as hard. Contact is not tested, so a wheel in the air can pass
// as well.
bool OnHardGround(const Torv_CarControllerV3::WheelData& wd) {
  return !wd.groundMaterial || wd.groundMaterial->surfaceType == GroundMaterial::SurfaceType::Hard;
}

}  // namespace

// Derives gear and engine speed from wheel speed alone. First gear runs from idle to the upshift
// point, and later gears sweep from the downshift to the upshift point. With idle 600, upshift
// 5000 and downshift 3000, a geared speed of 7400 lies 3000 beyond first; one whole span of 2000
// fits, so it is gear 3 at 3000 + 1000 = 4000 rpm.
V_Audio::GearAndRpm V_Audio::SimulateGearbox(const Engine& e, float wheelsRpm) {
  float r = wheelsRpm * e.wheelsToEngineRatio;
  // Tested before the sign, so creeping backwards below 1 rpm is neutral, not reverse.
  if (std::fabs(wheelsRpm) < 1.0f) return {0, std::fabs(r) + e.idleRpm};
  if (r < 0.0f) return {-1, std::fabs(r) + e.idleRpm};
  if (r < e.gearUpRpm - e.idleRpm) return {1, r + e.idleRpm};
  const float beyondFirst = r - (e.gearUpRpm - e.idleRpm);
  const float span = e.gearUpRpm - e.gearDownRpm;
  // A gearbox whose shift points meet has no gears to sweep: the top gear revs on.
  const int gear = span > 0.0f ? static_cast<int>(beyondFirst / span) + 2 : e.gears + 1;
  if (gear > e.gears) {
    // The top gear does not wrap but revs on from the upshift point. In the same example with 5
    // gears, 9000 beyond first gives 3000 + 9000 - 3 * 2000 = 6000 rpm.
    return {e.gears, e.gearDownRpm + beyondFirst - std::fmax(span, 0.0f) * (e.gears - 2)};
  }
  return {gear, e.gearDownRpm + Mathf::Repeat(beyondFirst, span)};
}

void V_Audio::OnEnable() {
  m_vehicle = GetComponent<Torv_CarControllerV3>();
  if (m_vehicle) {
    m_vehicle->processContacts = true;
    m_vehicle->computeExtendedTireData = true;
    // A handle of 0 means not registered, which keeps repeated enabling from adding a second
    // listener.
    if (m_impactListener == 0)
      m_impactListener = m_vehicle->onImpact.AddListener([this] { DoImpactAudio(); });
  }
  // SimulateGearbox subtracts the sweeps of `gears - 2` gears, so it needs at least two.
  if (engine.gears <= 1) engine.gears = 2;
  m_engineRpmDamp = engine.gearUpRpmRate;
  m_wheelsRpm = 0.0f;
  // Fresh wheel data at the next step: the bus settles onto its wheels again unheard.
  m_audioData.clear();
}

void V_Audio::OnDisable() {
  StopContinuousSounds();
  // The listener captures `this`, so it must not outlive the enabled state.
  if (m_vehicle && m_impactListener != 0) m_vehicle->onImpact.RemoveListener(m_impactListener);
  m_impactListener = 0;
}

void V_Audio::StopContinuousSounds() {
  for (AudioSource* source :
       {engine.audioSource.Get(), engineExtras.turboAudioSource.Get(),
        engineExtras.transmissionAudioSource.Get(), wheels.skidAudioSource.Get(),
        wheels.offroadAudioSource.Get(), drags.hardDragAudioSource.Get(),
        drags.softDragAudioSource.Get(), wind.windAudioSource.Get()}) {
    if (source) source->Stop();
  }
}

void V_Audio::Update() {
  if (!m_vehicle) return;
  // The smoothed values are left alone during a pause, so the sounds pick up from them afterwards.
  if (m_vehicle->paused()) {
    StopContinuousSounds();
    return;
  }
  const float dt = Time::DeltaTime();
  const float now = static_cast<float>(Time::SinceStart());
  // The engine goes first, because the extras read the gear, wheel speed and engine speed it has
  // just computed.
  DoEngineAudio(dt);
  DoEngineExtrasAudio(dt, now);
  DoBodyDragAudio(now);
  DoWindAudio();
  DoTireAudio(dt);
  // Stored after the extras, which compare this frame's gear and throttle with the previous
  // frame's to find upshifts and lifted throttle.
  m_lastGear = m_gear;
  m_lastThrottleInput = m_vehicle->throttleInput;
  DoAirBrakesAudio();
}

void V_Audio::FixedUpdate() {
  if (!m_vehicle) return;
  // Sized even during a pause. New records are unsettled, so the first contact of their wheels
  // stays silent.
  if (m_audioData.size() != m_vehicle->m_wheelData.size())
    m_audioData.assign(m_vehicle->m_wheelData.size(), WheelAudioData{});
  if (!m_vehicle->paused()) DoWheelBumps(static_cast<float>(Time::SinceStart()));
}

void V_Audio::DoEngineAudio(float dt) {
  float spin = 0.0f;
  int driven = 0;
  for (const Torv_CarControllerV3::WheelData& wd : m_vehicle->m_wheelData) {
    if (!wd.wheel.drive) continue;
    spin += wd.angularVelocity;
    ++driven;
  }
  if (driven == 0) {
    if (engine.audioSource) engine.audioSource->Stop();
    return;
  }
  // The mean of the driven wheels is followed at a limited rate, so a wheel that suddenly locks or
  // spins does not make the engine note jump. A spin of 10 radians per second is about 95 rpm.
  m_wheelsRpm = Mathf::MoveTowards(m_wheelsRpm, spin / driven * kRadiansPerSecondToRpm,
                                   wheelsRpmChangeRateLimit * dt);
  const GearAndRpm geared = SimulateGearbox(engine, m_wheelsRpm);
  m_gear = geared.gear;
  // The top gear revs on without limit in SimulateGearbox, so its result is capped here.
  const float target = Mathf::Clamp(geared.rpm, 10.0f, engine.maxRpm);
  // The rate chosen at a shift stays in use until the next one, so the engine speed settles
  // differently after shifting up than after shifting down.
  if (m_gear != m_lastGear)
    m_engineRpmDamp = m_gear > m_lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;
  const float throttle = m_vehicle->throttleInput;
  m_engineRpm = Mathf::Lerp(m_engineRpm, target, m_engineRpmDamp * dt);
  m_engineThrottleRpm =
      Mathf::Lerp(m_engineThrottleRpm, throttle * engine.throttleRpmBoost, m_engineRpmDamp * dt);
  if (AudioSource* source = engine.audioSource) {
    // Throttle adds its own smoothed share of rpm, so pressing the pedal is heard even before the
    // wheels speed up.
    const float x =
        Mathf::InverseLerp(engine.idleRpm, engine.maxRpm, m_engineRpm + m_engineThrottleRpm);
    ProcessContinuousAudioPitch(source, x, engine.idlePitch, engine.maxPitch);
    // Negative throttle lowers the rpm share but still adds volume, because the boost uses its
    // magnitude.
    const float volume = Mathf::Lerp(engine.idleVolume, engine.maxVolume, x) +
                         std::fabs(throttle) * engine.throttleVolumeBoost;
    ProcessVolume(source, volume, engine.volumeChangeRateUp, engine.volumeChangeRateDown, dt);
  }
}

void V_Audio::DoEngineExtrasAudio(float dt, float now) {
  const EngineExtras& x = engineExtras;
  const float throttle = m_vehicle->throttleInput;
  float turbo = Mathf::InverseLerp(x.turboMinRpm, x.turboMaxRpm, m_engineRpm);
  if (x.turboRequiresThrottle) turbo *= Mathf::Clamp01(throttle);
  m_turboRatio = Mathf::Lerp(m_turboRatio, turbo, turboRatioChangeRate * dt);
  ProcessContinuousAudio(x.turboAudioSource, m_turboRatio, x.turboMinPitch, x.turboMaxPitch, 0.0f,
                         x.turboMaxVolume);

  if (x.turboDumpClip && now - m_lastTurboDumpTime > x.turboDumpMinInterval &&
      m_engineRpm > x.turboDumpMinRpm) {
    // A lift is a throttle fall faster than 20 per second that ends below 0.5; in a frame of 0.02
    // s that is a drop of more than 0.4. The test of `dt` comes before the division.
    const bool lift =
        throttle < 0.5f && dt > 0.0f && (throttle - m_lastThrottleInput) / dt < -20.0f;
    // Despite its name, the stored time is that of the last frame seen here with throttle below
    // 0.2, so the difference tells how long the pedal has been down. It must be read before the
    // next line updates it, or a full release would measure zero.
    const float held = now - m_lastThrottlePressedTime;
    if (throttle < 0.2f) m_lastThrottlePressedTime = now;
    // Both gears must be forward ones, so going from neutral into first does not count as an
    // upshift.
    const bool upshift = m_lastGear > 0 && m_gear > 0 && m_lastGear < m_gear;
    if ((upshift || lift) && held > x.turboDumpMinThrottleTime) {
      const Vector3 at =
          x.turboAudioSource ? x.turboAudioSource->transform->Position() : transform->Position();
      PlayOneTime(x.turboDumpClip, at, x.turboDumpVolume, 1.0f);
      m_lastTurboDumpTime = now;
    }
  }

  // Wheel speed in engine terms relative to the top rpm times the gear count, so the whine follows
  // road speed and does not drop at a shift.
  const float transmission = std::fabs(m_wheelsRpm * engine.wheelsToEngineRatio) /
                             (engine.maxRpm * engine.gears * x.transmissionMaxRatio);
  ProcessContinuousAudio(x.transmissionAudioSource, transmission, x.transmissionMinPitch,
                         x.transmissionMaxPitch, x.transmissionMinVolume, x.transmissionMaxVolume);
}

void V_Audio::DoBodyDragAudio(float now) {
  const Drags& d = drags;
  const float s = m_vehicle->localDragVelocity().Magnitude();
  // The drag speed goes to one of the two loops and the other is fed zero, so a change of surface
  // hands the sound over.
  const bool hard = m_vehicle->isHardDrag();
  ProcessSpeedBasedAudio(d.hardDragAudioSource, hard ? s : 0.0f, dragCutoutSpeed, d.minSpeed,
                         d.maxSpeed, 0.0f, d.minPitch, d.maxPitch, d.minVolume, d.maxVolume);
  ProcessSpeedBasedAudio(d.softDragAudioSource, hard ? 0.0f : s, dragCutoutSpeed, d.minSpeed,
                         d.maxSpeed, 0.0f, d.minPitch, d.maxPitch, d.minVolume, d.maxVolume);
  // The random draw happens in each frame that scrapes hard and fast enough, even within the
  // minimum interval, so the chance of a scratch depends on the frame rate as well as the
  // threshold.
  if (d.scratchAudioClip && s > d.scratchMinSpeed && hard &&
      Random::Value() < d.scratchRandomThreshold &&
      now - m_lastScratchTime > d.scratchMinInterval) {
    const Vector3 at = transform->TransformPoint(m_vehicle->localDragPosition());
    PlayOneTime(d.scratchAudioClip, at, Random::Range(d.scratchMinVolume, d.scratchMaxVolume),
                Random::Range(d.scratchMinPitch, d.scratchMaxPitch));
    m_lastScratchTime = now;
  }
}

void V_Audio::DoWindAudio() {
  const Rigidbody* body = m_vehicle->cachedBody();
  // The body's velocity covers all directions, so falling or sliding sideways makes wind too.
  const float speed = body ? body->velocity().Magnitude() : std::fabs(m_vehicle->speed());
  const float ratio = Mathf::InverseLerp(wind.minSpeed, wind.maxSpeed, speed);
  ProcessContinuousAudio(wind.windAudioSource, ratio, wind.minPitch, wind.maxPitch, 0.0f,
                         wind.maxVolume);
}

void V_Audio::DoTireAudio(float dt) {
  const Wheels& w = wheels;
  float skid = 0.0f;
  float offroad = 0.0f;
  int offroadCount = 0;
  for (const Torv_CarControllerV3::WheelData& wd : m_vehicle->m_wheelData) {
    if (OnHardGround(wd)) {
      // Skid is summed over the wheels, not averaged: two wheels at half slip already give 1.
      skid += Mathf::InverseLerp(w.skidMinSlip, w.skidMaxSlip, wd.combinedTireSlip);
    } else if (wd.grounded) {
      // Adding the slip lets a wheel spinning on the spot be heard while the bus stands still.
      offroad += wd.velocity.Magnitude() + std::fabs(wd.tireSlip.y);
      ++offroadCount;
    }
  }
  m_skidRatio = Mathf::Lerp(m_skidRatio, skid, skidRatioChangeRate * dt);
  ProcessContinuousAudio(w.skidAudioSource, m_skidRatio, w.skidMinPitch, w.skidMaxPitch, 0.0f,
                         w.skidMaxVolume);
  // Loose ground is averaged, unlike skid. With one wheel the sum is already the mean, and with
  // none it is zero, so nothing is divided by zero.
  const float offroadTarget = offroadCount >= 2 ? offroad / offroadCount : offroad;
  m_offroadSpeed = Mathf::Lerp(m_offroadSpeed, offroadTarget, offroadSpeedChangeRate * dt);
  ProcessSpeedBasedAudio(w.offroadAudioSource, m_offroadSpeed, offroadCutoutSpeed,
                         w.offroadMinSpeed, w.offroadMaxSpeed, 0.0f, w.offroadMinPitch,
                         w.offroadMaxPitch, w.offroadMinVolume, w.offroadMaxVolume);
}

// Reaching a speed of 3 arms the sound and falling to 2 plays it. The gap between them keeps a bus
// hovering around one speed from hissing repeatedly.
void V_Audio::DoAirBrakesAudio() {
  const float v = m_vehicle->speed();
  if (v >= 3.0f) {
    playBrakeAudioOnce = true;
  } else if (v <= 2.0f && playBrakeAudioOnce) {
    playBrakeAudioOnce = false;
    if (!_airBrakes.empty() && audioClipTemplate) {
      const int pick = Random::Range(0, static_cast<int>(_airBrakes.size()));
      audioClipTemplate->PlayOneShot(_airBrakes[pick]);
    }
  }
}

void V_Audio::DoWheelBumps(float now) {
  if (!wheels.bumpAudioClip) return;
  const Wheels& w = wheels;
  // The wheels that bump in one step make one thud, the loudest: the same clip started together
  // on every wheel adds up in phase (four wheels, 12 dB) and a bus set down on its wheels
  // would reach full scale.
  size_t loudest = m_audioData.size();
  float loudestDelta = 0.0f;
  for (size_t i = 0; i < m_audioData.size(); ++i) {
    const Torv_CarControllerV3::WheelData& wd = m_vehicle->m_wheelData[i];
    WheelAudioData& data = m_audioData[i];
    // The load is stored before any of the skips below, so the difference covers one physics step
    // even for a wheel that makes no sound.
    const float delta = wd.downforce - data.lastDownforce;
    data.lastDownforce = wd.downforce;
    // A wheel's first load since the bus was placed is the bus settling onto its springs.
    if (!data.settled) {
      // The step of first contact only marks the wheel as settled; its load changes count from the
      // next step.
      data.settled = wd.grounded;
      continue;
    }
    if (delta <= w.bumpMinForceDelta || now - data.lastWheelBumpTime <= kMinBumpInterval) continue;
    // Stamped for quieter wheels too, so a wheel that lost to a louder one cannot thud on its own
    // right afterwards. With steps of 0.02 s it can bump again two steps later.
    data.lastWheelBumpTime = now;
    if (delta > loudestDelta) {
      loudest = i;
      loudestDelta = delta;
    }
  }
  // An index equal to the size means that no wheel bumped in this step.
  if (loudest == m_audioData.size()) return;
  const WheelCollider* collider = m_vehicle->m_wheelData[loudest].collider.Get();
  const Vector3 at = collider ? collider->transform->Position() : transform->Position();
  const float t = Mathf::InverseLerp(w.bumpMinForceDelta, w.bumpMaxForceDelta, loudestDelta);
  PlayOneTime(w.bumpAudioClip, at, Mathf::Lerp(w.bumpMinVolume, w.bumpMaxVolume, t), 1.0f);
}

void V_Audio::DoImpactAudio() {
  const Impacts& im = impacts;
  if (!m_vehicle || (!im.hardImpactAudioClip && !im.softImpactAudioClip)) return;
  const float s = m_vehicle->localImpactVelocity().Magnitude();
  if (s <= im.minSpeed) return;
  const float t = Mathf::InverseLerp(im.minSpeed, im.maxSpeed, s);
  // Without a soft clip the hard one serves every impact. With just a soft clip, a hard impact
  // selects an empty one and the check below ends it silently.
  const AudioClipPtr& clip = !im.softImpactAudioClip     ? im.hardImpactAudioClip
                             : m_vehicle->isHardImpact() ? im.hardImpactAudioClip
                                                         : im.softImpactAudioClip;
  if (!clip) return;
  const Vector3 at = transform->TransformPoint(m_vehicle->localImpactPosition());
  // The random part is added after the interpolation, so volume and pitch may end slightly outside
  // their minimum and maximum.
  PlayOneTime(
      clip, at,
      Mathf::Lerp(im.minVolume, im.maxVolume, t) + Random::Range(-im.randomVolume, im.randomVolume),
      Mathf::Lerp(im.minPitch, im.maxPitch, t) + Random::Range(-im.randomPitch, im.randomPitch));
}

}  // namespace wh
