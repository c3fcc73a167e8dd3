// The tyre model: grip split between the sideways and longitudinal slip speeds, braking and
// cornering forces that would take away half the contact point's sliding speed per step, the
// drive force from its curve over speed, and whatever the grip cannot carry spinning or
// locking the wheel.
#include "vehicle/TireModel.h"

#include "platform/core/MathUtil.h"

namespace wh {
namespace {

// The brake a wheel feels and how its slip is limited.
struct Braking {
  float input = 0.0f;
  float slipLimit = 0.0f;
  float ratio = 0.0f;
  bool handbrakeMode = false;
};

Braking BrakingOf(const TireModel::Settings& s, const TireModel::Drive& d,
                  const TireModel::Wheel& w, float u) {
  Braking b;
  if (w.brake) {
    b.input = d.brake;
    if (w.handbrake) {
      b.input = Mathf::Max(d.brake, d.handbrake);
      b.handbrakeMode = d.handbrake >= d.brake;
    }
  } else if (w.handbrake) {
    b.input = d.handbrake;
    b.handbrakeMode = true;
  } else {
    return b;
  }
  const TireModel::BrakeMode mode = b.handbrakeMode ? s.handbrakeMode : s.brakeMode;
  if (mode == TireModel::BrakeMode::Slip) {
    b.slipLimit = b.handbrakeMode ? s.maxHandbrakeSlip : s.maxBrakeSlip;
    b.ratio = 1.0f;
  } else {
    b.slipLimit = Mathf::Abs(u);
    b.ratio = b.handbrakeMode ? s.maxHandbrakeRatio : s.maxBrakeRatio;
  }
  return b;
}

}  // namespace

float TireModel::Ramp(float bias, float p) {
  return p * Mathf::Clamp01(2.0f * bias) + (1.0f - p) * Mathf::Clamp01(2.0f * (1.0f - bias));
}

float TireModel::Balance(float bias, float p) {
  return 2.0f * (bias * p + (1.0f - bias) * (1.0f - p));
}

float TireModel::DriveForce(const Settings& s, float speed, float demandedForce, float maxForce,
                            BiasLerpContext& curve) {
  const float v = speed;
  const float top = v >= 0.0f ? s.maxSpeedForward : s.maxSpeedReverse;
  const bool opposing = (demandedForce > 0.0f && v < 0.0f) || (demandedForce < 0.0f && v > 0.0f);
  // A top speed of 0 allows no drive that way at all.
  const float speedRatio = top > 0.0f ? Mathf::Abs(v) / top : (v != 0.0f ? Mathf::kInfinity : 1.0f);
  if (speedRatio < 1.0f) {
    const float limit =
        opposing ? maxForce
                 : maxForce * CommonTools::BiasedLerp(1.0f - speedRatio, s.forceCurveShape, curve);
    return Mathf::Clamp(demandedForce, -limit, limit);
  }
  const float q = Mathf::Max(1.0f - speedRatio, -1.0f);
  const float against = q * maxForce * Mathf::Sign(v);
  if (opposing) return Mathf::Clamp(against + demandedForce, -maxForce, maxForce);
  return against;
}

TireModel::Forces TireModel::Compute(const Settings& s, const Drive& d, const Wheel& w,
                                     BiasLerpContext& curve) {
  Forces out;
  const float u = w.localVelocity.y;
  const float sideways = w.localVelocity.x;
  const float r = w.radius;
  const float p = w.positionRatio;

  // Drive input and the slip it may cause; driving against the motion allows more slip.
  const float t = w.drive ? d.throttle : 0.0f;
  float driveSlip = s.maxDriveSlip;
  if (Mathf::Sign(t) != Mathf::Sign(u)) driveSlip -= u * Mathf::Sign(t);
  Braking b = BrakingOf(s, d, w, u);

  const float R = s.rollingResistance;
  const float e = Mathf::Abs(t) * (R + 1.0f) - R - b.input * (1.0f - R);
  float force;
  if (e >= 0.0f) {
    out.finalInput = e * Mathf::Sign(t);
    const float maxForce = s.maxDriveForce * Ramp(s.driveBalance, p);
    force = DriveForce(s, d.speed, out.finalInput * maxForce, maxForce, curve);
  } else {
    out.isBraking = true;
    out.finalInput = -e;
    force = s.maxBrakeForce * Ramp(s.brakeBalance, p) * -e;
  }

  if (w.grounded) {
    if (s.tractionControl) driveSlip = Mathf::Lerp(driveSlip, 0.1f, s.tractionControlRatio);
    if (s.brakeAssist && d.brake > d.handbrake) {
      b.slipLimit = Mathf::Lerp(b.slipLimit, 0.1f, s.brakeAssistRatio);
      b.ratio = Mathf::Lerp(b.ratio, b.ratio * 0.1f, s.brakeAssistRatio);
    }
    out.tireSlip = {sideways, u - w.angularVelocity * r};

    const float grip = w.hasGroundMaterial ? w.groundGrip : s.defaultGroundGrip;
    const float groundDrag = w.hasGroundMaterial ? w.groundDrag : s.defaultGroundDrag;
    const float G = grip * s.tireFriction * Balance(s.tireFrictionBalance, p) * w.downforce;

    // The longitudinal slip needed so that the grip split carries the demanded force; without
    // grip the quotient is unbounded and the slip goes to its limit.
    const float demand = Mathf::Abs(force * sideways);
    bool setSlip = true;
    float sigma;
    if (out.isBraking) {
      const float upper = Mathf::Max(Mathf::Abs(b.ratio * u), b.slipLimit);
      if (G > 0.0f) {
        sigma = Mathf::Clamp(demand / G, 0.0f, upper);
      } else {
        sigma = upper;
        setSlip = demand != 0.0f;
      }
    } else {
      sigma = G > 0.0f ? Mathf::Min(demand / G, driveSlip) : driveSlip;
      if (sigma < 0.1f && force != 0.0f) sigma = 0.1f;
    }
    if (setSlip && Mathf::Abs(out.tireSlip.y) < sigma) {
      out.tireSlip.y = sigma * Mathf::Sign(out.tireSlip.y);
    }

    const Vector2 n = out.tireSlip.Normalized();
    out.rawTireForce = {Mathf::Abs(n.x * G), Mathf::Abs(n.y * G)};
    out.tireForce.x = Mathf::Clamp(w.localRigForce.x, -out.rawTireForce.x, out.rawTireForce.x);
    if (out.isBraking) {
      const float limit = Mathf::Min(out.rawTireForce.y, force);
      out.tireForce.y = Mathf::Clamp(w.localRigForce.y, -limit, limit);
    } else {
      out.tireForce.y = Mathf::Clamp(force, -out.rawTireForce.y, out.rawTireForce.y);
    }
    out.dragForce = w.localVelocity * (-0.001f * groundDrag * G * w.localVelocity.Magnitude());
  }

  // Force beyond what the tyre carries spins the wheel up (driving) or locks it (braking).
  const float x = Mathf::Clamp01((Mathf::Abs(force) - Mathf::Abs(out.tireForce.y)) /
                                 (out.isBraking ? s.brakeForceToMaxSlip : s.driveForceToMaxSlip));
  const float spin = out.isBraking ? Mathf::Clamp(-b.ratio * x * u, -b.slipLimit, b.slipLimit)
                                   : driveSlip * x * Mathf::Sign(force);
  out.angularVelocity = (u + spin) / r;
  return out;
}

}  // namespace wh
