/*
 * Turns pedal, steering and handbrake values into torques, brake torques and steer angles on the
 * wheel colliders. Each physics step takes the controls from the devices or the script, settles
 * direction and gear, sets up the wheels with the grip of the ground under them, then applies drag
 * to the body and works out the engine speed. The frame update uses the results: it moves the
 * visible wheels to the colliders' poses and pitches the engine sound. The wheel list and sounds
 * must be filled in from outside, and without a Rigidbody the physics step does nothing.
 */
#include "content/proving/ProvingBusDriver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {
namespace {

// Up-shift speeds (km/h) and the share of first gear's wheel torque in each gear; a gear
// comes back down 4 km/h below where it went up, so it does not hunt.
constexpr std::array<float, 5> kUpshiftKmh{18.0f, 32.0f, 48.0f, 64.0f, 78.0f};
// Indexed by gear - 1. There is one entry more than in the up-shift table because the top gear has
// nothing to shift up to.
constexpr std::array<float, 6> kGearTorque{1.0f, 0.78f, 0.62f, 0.5f, 0.42f, 0.36f};
constexpr float kDownshiftMargin = 4.0f;
constexpr float kIdleRpm = 650.0f;
constexpr float kMaxRpm = 2300.0f;
constexpr float kAirDensity = 1.2f;
constexpr float kRollingResistance = 0.012f;

// Picks by size and keeps the sign: -1 from the keys beats 0.4 from the stick. On a tie the first
// argument wins.
float Larger(float a, float b) {
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

std::string ProvingBusDriver::GearName() const {
  if (gear_ < 0) return "R";
  if (gear_ == 0) return "N";
  return std::to_string(gear_);
}

void ProvingBusDriver::Awake() {
  body_ = GetComponent<Rigidbody>();
}

void ProvingBusDriver::Start() {
  // The scene's active ground table (the first one found active, as the vehicle controller
  // looks it up).
  for (const auto& object : Engine::Current().Objects()) {
    if (!object || object->IsDestroyRequested() || !object->ActiveInHierarchy()) continue;
    if (auto* found = object->GetComponent<GroundMaterialManager>()) {
      // If no table is found the reference stays empty, and the wheels run with grip 1 and no
      // ground drag.
      ground_ = found;
      break;
    }
  }
}

void ProvingBusDriver::ReadDevices() {
  Controls c;
  const float keyUp = (Input::GetKey(Key::W) || Input::GetKey(Key::UpArrow)) ? 1.0f : 0.0f;
  const float keyDown = (Input::GetKey(Key::S) || Input::GetKey(Key::DownArrow)) ? 1.0f : 0.0f;
  // Left and right held together cancel to 0, which leaves the steering to the axis.
  const float keySteer = ((Input::GetKey(Key::D) || Input::GetKey(Key::RightArrow)) ? 1.0f : 0.0f) -
                         ((Input::GetKey(Key::A) || Input::GetKey(Key::LeftArrow)) ? 1.0f : 0.0f);
  c.throttle = std::max(keyUp, Input::GetAxis("Throttle"));
  c.brake = std::max(keyDown, Input::GetAxis("Brake"));
  c.steer = std::clamp(Larger(keySteer, Input::GetAxis("Horizontal")), -1.0f, 1.0f);
  c.handbrake = std::max(Input::GetKey(Key::Space) ? 1.0f : 0.0f, Input::GetAxis("Handbrake"));
  controls_ = c;
}

// Expects speed without its sign. Both loops can pass several gears in one call: from first at 50
// km/h the speed is above 18, 32 and 48, so the result is fourth, which is held until the speed
// drops below 44.
void ProvingBusDriver::ShiftGears(float speedKmh) {
  if (reversing_) {
    gear_ = -1;
    return;
  }
  // Coming out of reverse (-1) or the initial neutral (0), the search starts from first, which
  // also keeps the table indices from going negative.
  int gear = std::max(gear_, 1);
  while (gear <= static_cast<int>(kUpshiftKmh.size()) &&
         speedKmh > kUpshiftKmh[static_cast<size_t>(gear - 1)])
    ++gear;
  while (gear > 1 && speedKmh < kUpshiftKmh[static_cast<size_t>(gear - 2)] - kDownshiftMargin)
    --gear;
  gear_ = gear;
}

void ProvingBusDriver::FixedUpdate() {
  if (!body_) return;
  if (!useScriptedControls) {
    ReadDevices();
  } else {
    controls_ = scriptedControls;
  }
  const Vector3 velocity = body_->velocity();
  const Vector3 forward = transform->Forward();
  forwardSpeed_ = Vector3::Dot(velocity, forward);
  const float speedKmh = forwardSpeed_ * 3.6f;

  // Brake held at a standstill engages reverse; throttle at a standstill goes forward again.
  const bool still = std::fabs(speedKmh) < 1.0f;
  // The hold must be unbroken: letting go, touching the throttle or handbrake, or rolling at 1
  // km/h or more restarts the count. A normal stop therefore doesn't tip straight into reverse.
  if (still && controls_.brake > 0.1f && controls_.throttle < 0.1f && controls_.handbrake < 0.1f) {
    brakeHeldStill_ += static_cast<float>(Time::DeltaTime());
    if (brakeHeldStill_ >= kReverseDelay) reversing_ = true;
  } else {
    brakeHeldStill_ = 0.0f;
  }
  // While backing up, the throttle first brakes the bus to below 1 km/h. This line then clears
  // reverse, and the same held pedal drives it forward.
  if (still && controls_.throttle > 0.1f) reversing_ = false;
  // In reverse the pedals swap: brake drives backwards, throttle brakes.
  float drive = reversing_ ? controls_.brake : controls_.throttle;
  float brake = reversing_ ? controls_.throttle : controls_.brake;
  if (!reversing_ && controls_.throttle < 0.1f && std::fabs(speedKmh) < 1.0f) drive = 0.0f;
  ShiftGears(std::fabs(speedKmh));
  const float limit = reversing_ ? reverseTopSpeedKmh : topSpeedKmh;
  // Over the limit the drive is cut but no brake is added, so the bus coasts back under it.
  if (std::fabs(speedKmh) > limit) drive = 0.0f;
  // Reverse uses first gear's share with the sign turned, so a positive pedal value gives a
  // backward torque.
  const float gearTorque =
      gear_ < 0 ? -kGearTorque[0] : kGearTorque[static_cast<size_t>(std::max(gear_, 1) - 1)];

  // The steering narrows with speed: at 45 of 90 km/h the limit is halfway between 36 and 10, that
  // is 23 degrees.
  const float steerLimit =
      Mathf::Lerp(maxSteerAngle, fastSteerAngle, std::fabs(speedKmh) / topSpeedKmh);
  const GroundMaterialManager* ground = ground_.Get();
  const float speed = velocity.Magnitude();
  float rollingDrag = 0.0f;
  for (Wheel& w : wheels) {
    WheelCollider* wc = w.collider;
    if (!wc) continue;
    WheelHit hit;
    const bool grounded = wc->GetGroundHit(hit);
    float grip = 1.0f, drag = 0.0f;
    if (ground && grounded) {
      // A ground table with no entry for this surface leaves grip at 1 and drag at 0.
      if (const GroundMaterial* g = ground->GetGroundMaterial(
              hit.collider ? hit.collider->sharedMaterial().get() : nullptr)) {
        grip = g->grip;
        drag = g->drag;
      }
    }
    // Written each step, so a wheel that leaves slippery ground gets its full grip back.
    wc->forwardFriction.stiffness = grip;
    wc->sidewaysFriction.stiffness = grip;
    // Rolling resistance, plus the ground's own drag growing with the square of the speed
    // (soft ground holds the tyres back).
    if (grounded)
      rollingDrag += hit.force * (kRollingResistance + 0.001f * drag * grip * speed * speed);
    if (w.steered) wc->steerAngle = controls_.steer * steerLimit;
    // At full throttle in third gear a driven wheel gets 5200 * 0.62 = 3224 N·m.
    wc->motorTorque = w.driven ? drive * gearTorque * driveTorque : 0.0f;
    float b = brake * brakeTorque;
    // A locked wheel grips less than a rolling one: ease the brake on a skidding wheel.
    if (grounded && std::fabs(hit.forwardSlip) > 0.3f) b *= 0.35f;
    // The handbrake works on the unsteered wheels. It comes after the easing for skids, so it can
    // still lock them, and the stronger of the two brakes counts, not their sum.
    if (!w.steered) b = std::max(b, controls_.handbrake * brakeTorque * 2.0f);
    wc->brakeTorque = b;
  }
  // Air and rolling drag, against the motion.
  if (speed > 0.3f) {
    // With a drag area of 5, 10 m/s gives 0.5 * 1.2 * 5 * 100 = 300 N.
    const float air = 0.5f * kAirDensity * dragArea * speed * speed;
    // Dividing by the speed turns the velocity into a direction. The test above keeps that divisor
    // away from zero and stops drag from pushing a bus that is barely moving.
    body_->AddForce(velocity * (-(air + rollingDrag) / speed));
  }

  // The engine's revolutions follow the road speed within the gear's band.
  const int g = std::max(gear_, 1);
  // The band starts at the gear's down-shift speed and ends at its up-shift speed. Third runs from
  // 28 to 48 km/h, so 38 km/h is halfway and gives 650 + 1650 * 0.5 = 1475 rpm.
  const float low = g == 1 ? 0.0f : kUpshiftKmh[static_cast<size_t>(g - 2)] - kDownshiftMargin;
  const float high = g <= static_cast<int>(kUpshiftKmh.size())
                         ? kUpshiftKmh[static_cast<size_t>(g - 1)]
                         : topSpeedKmh;
  const float band =
      std::clamp((std::fabs(speedKmh) - low) / std::max(1.0f, high - low), 0.0f, 1.0f);
  // The pedal sets a floor, so the engine answers at a standstill: full throttle there gives 650 +
  // 1650 * 0.25 = 1062.5 rpm.
  engineRpm_ = kIdleRpm + (kMaxRpm - kIdleRpm) * std::max(band, drive * 0.25f);
}

void ProvingBusDriver::Update() {
  for (Wheel& w : wheels) {
    if (!w.collider || !w.visual) continue;
    Vector3 position;
    Quaternion rotation;
    w.collider->GetWorldPose(position, rotation);
    w.visual->SetPosition(position);
    // The quarter turn is applied in the wheel's own frame, ahead of its steering and rolling, to
    // lay the cylinder's axis along the axle.
    w.visual->SetRotation(rotation * Quaternion::Euler(0.0f, 0.0f, 90.0f));
  }
  if (engineSound) {
    // The pitch is about 0.91 at idle and 1.7 at full revs.
    engineSound->pitch = 0.6f + engineRpm_ / kMaxRpm * 1.1f;
    if (!engineSound->IsPlaying()) engineSound->Play();
  }
  if (hornSound && Input::GetKeyDown(Key::H) && !hornSound->IsPlaying()) hornSound->Play();
}

void ProvingBusDriver::OnCollisionEnter(const Collision& collision) {
  const float kmh = collision.relativeVelocity.Magnitude() * 3.6f;
  if (kmh < impactThresholdKmh || !collision.gameObject) return;
  ++impacts_;
  Log::Info("Bus hit {} at {:.0f} km/h", collision.gameObject->name, kmh);
  if (onImpact) onImpact({collision.gameObject->name, kmh});
}

}  // namespace wh
