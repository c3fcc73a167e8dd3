// The slip-speed tyre model of one wheel for one physics step, as a pure function: the bus's
// force settings, its inputs and the wheel's contact state in; the tyre, drive and brake forces
// and the wheel's new spin out.
#pragma once

#include "platform/core/Vector2.h"
#include "vehicle/CommonTools.h"

namespace wh {

struct TireModel {
  enum class BrakeMode { Slip = 0, Ratio = 1 };

  // The bus's settings the model reads (names as on the controller).
  struct Settings {
    float maxSpeedForward = 27.78f;
    float maxSpeedReverse = 12.0f;
    float tireFriction = 1.0f;
    float rollingResistance = 0.05f;
    float driveBalance = 0.5f;
    float brakeBalance = 0.5f;
    float tireFrictionBalance = 0.5f;
    float maxDriveForce = 2000.0f;
    float forceCurveShape = 0.5f;
    float maxDriveSlip = 4.0f;
    float driveForceToMaxSlip = 1000.0f;
    float maxBrakeForce = 3000.0f;
    float brakeForceToMaxSlip = 1000.0f;
    BrakeMode brakeMode = BrakeMode::Slip;
    float maxBrakeSlip = 2.0f;
    float maxBrakeRatio = 0.5f;
    BrakeMode handbrakeMode = BrakeMode::Slip;
    float maxHandbrakeSlip = 10.0f;
    float maxHandbrakeRatio = 1.0f;
    bool tractionControl = false;
    float tractionControlRatio = 1.0f;
    bool brakeAssist = false;
    float brakeAssistRatio = 1.0f;
    float defaultGroundGrip = 1.0f;
    float defaultGroundDrag = 0.0f;
  };

  // The bus's state this step: its inputs (already clamped) and its signed forward speed.
  struct Drive {
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    float speed = 0.0f;
  };

  // One wheel this step. `angularVelocity` and `tireSlip` are what the last step left.
  struct Wheel {
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    bool grounded = false;
    bool hasGroundMaterial = false;
    float groundGrip = 1.0f;
    float groundDrag = 0.0f;
    float radius = 0.5f;
    float positionRatio = 0.0f;  // 1 front, 0 rear
    float downforce = 0.0f;
    Vector2 localVelocity;  // x sideways, y forward
    Vector2 localRigForce;  // the force that would hold the contact point
    float angularVelocity = 0.0f;
  };

  struct Forces {
    bool isBraking = false;
    float finalInput = 0.0f;
    Vector2 tireSlip;
    Vector2 rawTireForce;
    Vector2 tireForce;
    Vector2 dragForce;
    float angularVelocity = 0.0f;
  };

  // Front/rear factors of a bias setting for a wheel at position ratio p.
  static float Ramp(float bias, float p);
  static float Balance(float bias, float p);

  // The drive force over speed: full at rest, falling towards the top speed along the curve
  // shape, and against the motion beyond it.
  static float DriveForce(const Settings& s, float speed, float demandedForce, float maxForce,
                          BiasLerpContext& curve);

  static Forces Compute(const Settings& s, const Drive& d, const Wheel& w, BiasLerpContext& curve);
};

}  // namespace wh
