// The tyre model on hand-made wheels: the drive force curve, rolling resistance, the demand of
// throttle against brake, zero grip, spin in the air, traction control and brake assist, the
// brake and handbrake modes, and the front/rear splits of drive, brake and grip.
#include <gtest/gtest.h>

#include "vehicle/TireModel.h"

namespace wh {
namespace {

// A grounded front wheel rolling at `u` whose spin left a small slip; holding its contact point
// would take a lot.
TireModel::Wheel Wheel(bool drive, float u, float downforce) {
  TireModel::Wheel w;
  w.drive = drive;
  w.grounded = true;
  w.downforce = downforce;
  w.localVelocity = {0.0f, u};
  w.localRigForce = {0.0f, -1e6f * Mathf::Sign(u)};
  w.positionRatio = 1.0f;
  w.angularVelocity = (u + 0.05f) / w.radius;
  return w;
}

struct Model {
  TireModel::Settings s;
  TireModel::Drive d;
  BiasLerpContext curve;
  TireModel::Forces Run(const TireModel::Wheel& w) { return TireModel::Compute(s, d, w, curve); }
};

TEST(TireModelTest, DriveForceCurveAtAndBeyondTopSpeed) {
  Model m;
  m.s.maxSpeedForward = 20.0f;
  m.s.maxSpeedReverse = 10.0f;
  struct Case {
    float speed, demand, expected;
    float shape = 0.5f;
  };
  const Case cases[] = {
      {0.0f, 1000.0f, 1000.0f},  // full force at rest
      {10.0f, 1000.0f, 500.0f},  // falls linearly with the default shape
      {10.0f, 1000.0f, 250.0f, 0.25f},
      {10.0f, 1000.0f, 750.0f, 0.75f},
      {10.0f, -1000.0f, -1000.0f},  // against the motion: the full force
      {20.0f, 1000.0f, 0.0f},       // at top speed nothing
      {30.0f, 1000.0f, -500.0f},    // beyond it a force against the motion...
      {40.0f, 0.0f, -1000.0f},      // ...reaching the full force at twice the top speed
      {60.0f, 1000.0f, -1000.0f},
      {30.0f, -400.0f, -900.0f},  // braking by drive adds to it, up to the full force
      {30.0f, -800.0f, -1000.0f},
      {-5.0f, -1000.0f, -500.0f},  // reverse
      {-15.0f, -1000.0f, 500.0f},  // beyond the reverse top speed: against the motion
      {-20.0f, -1000.0f, 1000.0f},
      {-15.0f, 1000.0f, 1000.0f},  // forward throttle while too fast backwards adds to it
      {-15.0f, 300.0f, 800.0f},
  };
  for (const Case& k : cases) {
    m.s.forceCurveShape = k.shape;
    EXPECT_NEAR(TireModel::DriveForce(m.s, k.speed, k.demand, 1000.0f, m.curve), k.expected, 0.5f)
        << "speed " << k.speed << " demand " << k.demand << " shape " << k.shape;
  }
}

TEST(TireModelTest, CoastingBrakesEveryWheelWithTheRollingResistanceWithinGrip) {
  Model m;
  m.s.maxBrakeForce = 3000.0f;
  m.s.brakeBalance = 1.0f;  // all of the brake force on the front wheels
  struct Case {
    bool drive;
    float positionRatio, downforce, expectedForce;
  };
  const Case cases[] = {
      {false, 1.0f, 10000.0f, -150.0f},  // 0.05 × 3000 × ramp(1, front) = 150, against u
      {true, 1.0f, 10000.0f, -150.0f},   // a driven wheel without throttle too
      {false, 0.0f, 10000.0f, 0.0f},     // ramp(1, rear) = 0
      {false, 1.0f, 100.0f, -100.0f},    // limited by grip 1 × 1 × balance(0.5) × 100
  };
  for (const Case& k : cases) {
    TireModel::Wheel w = Wheel(k.drive, 10.0f, k.downforce);
    w.positionRatio = k.positionRatio;
    const TireModel::Forces f = m.Run(w);
    EXPECT_TRUE(f.isBraking);
    EXPECT_NEAR(f.finalInput, 0.05f, 1e-6f);
    EXPECT_NEAR(f.tireForce.y, k.expectedForce, 0.01f) << k.positionRatio << " " << k.downforce;
  }
}

TEST(TireModelTest, FullThrottleWithFullBrakeStillDrivesWithFivePercent) {
  Model m;
  m.d.throttle = 1.0f;
  m.d.brake = 1.0f;
  const TireModel::Forces driven = m.Run(Wheel(true, 0.0f, 20000.0f));
  EXPECT_FALSE(driven.isBraking);
  EXPECT_NEAR(driven.finalInput, 0.05f, 1e-6f);
  EXPECT_NEAR(driven.tireForce.y, 100.0f, 0.01f);
  // The wheels that only brake brake fully.
  const TireModel::Forces free = m.Run(Wheel(false, 5.0f, 20000.0f));
  EXPECT_TRUE(free.isBraking);
  EXPECT_NEAR(free.finalInput, 1.0f, 1e-6f);
  EXPECT_NEAR(free.tireForce.y, -3000.0f, 0.01f);
}

TEST(TireModelTest, ZeroGripWheelsTakeTheirSlipLimitAndGiveNoForce) {
  Model m;
  m.s.maxDriveForce = 500.0f;
  m.d.throttle = 1.0f;
  // Driving: the slip goes to the drive slip limit, the spin to the share beyond the grip.
  TireModel::Wheel driving = Wheel(true, 0.0f, 0.0f);
  driving.angularVelocity = 0.0f;
  const TireModel::Forces d = m.Run(driving);
  EXPECT_FLOAT_EQ(d.tireSlip.y, 4.0f);
  EXPECT_EQ(d.rawTireForce.x, 0.0f);
  EXPECT_EQ(d.rawTireForce.y, 0.0f);
  EXPECT_EQ(d.tireForce.y, 0.0f);
  EXPECT_EQ(d.dragForce.y, 0.0f);
  EXPECT_NEAR(d.angularVelocity, 4.0f * 0.5f / 0.5f, 1e-5f);

  m.d.throttle = 0.0f;
  m.d.brake = 1.0f;
  // Braking straight (no sideways speed): the slip is left as it was.
  TireModel::Wheel straight = Wheel(false, 6.0f, 0.0f);
  straight.angularVelocity = 5.0f / 0.5f;
  const TireModel::Forces s = m.Run(straight);
  EXPECT_FLOAT_EQ(s.tireSlip.y, 1.0f);
  EXPECT_EQ(s.tireForce.y, 0.0f);
  // Braking while sliding sideways: the slip goes to max(|ratio × u|, slip limit) = 6.
  TireModel::Wheel sliding = straight;
  sliding.localVelocity.x = 1.0f;
  const TireModel::Forces l = m.Run(sliding);
  EXPECT_FLOAT_EQ(l.tireSlip.y, 6.0f);
  EXPECT_EQ(l.tireForce.x, 0.0f);
  // Locked: the full brake force is beyond the grip, so w = clamp(-u, ±2).
  EXPECT_NEAR(l.angularVelocity, (6.0f - 2.0f) / 0.5f, 1e-5f);
}

TEST(TireModelTest, WheelInTheAirSpinsUpToItsDriveSlip) {
  Model m;
  m.d.throttle = 1.0f;
  struct Case {
    float maxDriveForce, u, expected;
  };
  // (u + maxDriveSlip × clamp01(|F| / driveForceToMaxSlip)) / r with r = 0.5.
  const Case cases[] = {{500.0f, 0.0f, 4.0f}, {2000.0f, 0.0f, 8.0f}, {500.0f, 3.0f, 10.0f}};
  for (const Case& k : cases) {
    m.s.maxDriveForce = k.maxDriveForce;
    TireModel::Wheel w = Wheel(true, k.u, 0.0f);
    w.grounded = false;
    const TireModel::Forces f = m.Run(w);
    EXPECT_EQ(f.tireSlip.y, 0.0f);
    EXPECT_EQ(f.tireForce.y, 0.0f);
    EXPECT_NEAR(f.angularVelocity, k.expected, 1e-4f) << k.maxDriveForce << " " << k.u;
  }
}

TEST(TireModelTest, TractionControlAndBrakeAssistNarrowTheSlip) {
  Model m;
  m.s.maxDriveForce = 100000.0f;  // far beyond the grip
  m.d.throttle = 1.0f;
  const float plain = m.Run(Wheel(true, 0.0f, 1000.0f)).angularVelocity;
  m.s.tractionControl = true;
  const float controlled = m.Run(Wheel(true, 0.0f, 1000.0f)).angularVelocity;
  // The spin beyond the grip is the drive slip: 4 without, 0.1 with traction control.
  EXPECT_NEAR(plain * 0.5f, 4.0f, 1e-4f);
  EXPECT_NEAR(controlled * 0.5f, 0.1f, 1e-4f);

  m.d.throttle = 0.0f;
  m.d.brake = 1.0f;
  m.s.maxBrakeForce = 100000.0f;
  const float locked = m.Run(Wheel(false, 10.0f, 1000.0f)).angularVelocity;
  m.s.brakeAssist = true;
  const float assisted = m.Run(Wheel(false, 10.0f, 1000.0f)).angularVelocity;
  EXPECT_NEAR(locked * 0.5f, 10.0f - 2.0f, 1e-4f);
  EXPECT_NEAR(assisted * 0.5f, 10.0f - 0.1f, 1e-4f);
}

// A wheel locked by a brake far beyond its grip spins at (u + w) / r, where w is the slip the
// mode allows: Slip keeps it within the slip limit, Ratio takes a share of the wheel's speed.
TEST(TireModelTest, BrakeAndHandbrakeModesLimitTheLockingSlip) {
  using Mode = TireModel::BrakeMode;
  struct Case {
    const char* what;
    Mode brakeMode, handbrakeMode;
    float brake, handbrake;
    bool wheelBrake, wheelHandbrake;
    float expectedSpin;  // w, in m/s of tyre surface
  };
  const float u = 10.0f;
  const Case cases[] = {
      {"brake, slip mode: within maxBrakeSlip", Mode::Slip, Mode::Slip, 1, 0, true, false, -2.0f},
      {"brake, ratio mode: maxBrakeRatio of u", Mode::Ratio, Mode::Slip, 1, 0, true, false, -5.0f},
      {"handbrake, slip mode: within maxHandbrakeSlip", Mode::Ratio, Mode::Slip, 0, 1, true, true,
       -10.0f},
      {"handbrake, ratio mode: maxHandbrakeRatio of u", Mode::Slip, Mode::Ratio, 0, 1, true, true,
       -8.0f},
      {"equal brake and handbrake take the handbrake's mode", Mode::Slip, Mode::Ratio, 1, 1, true,
       true, -8.0f},
      {"brake above the handbrake takes the brake's mode", Mode::Ratio, Mode::Slip, 1, 0.5f, true,
       true, -5.0f},
      {"a handbrake-only wheel ignores the brake", Mode::Slip, Mode::Slip, 1, 0, false, true, 0.0f},
      {"a wheel with neither brake only rolls", Mode::Slip, Mode::Slip, 1, 1, false, false, 0.0f},
  };
  for (const Case& k : cases) {
    Model m;
    m.s.rollingResistance = 0.0f;
    m.s.maxBrakeForce = 1e6f;
    m.s.maxBrakeSlip = 2.0f;
    m.s.maxBrakeRatio = 0.5f;
    m.s.maxHandbrakeSlip = 10.0f;
    m.s.maxHandbrakeRatio = 0.8f;
    m.s.brakeMode = k.brakeMode;
    m.s.handbrakeMode = k.handbrakeMode;
    m.d.brake = k.brake;
    m.d.handbrake = k.handbrake;
    TireModel::Wheel w = Wheel(false, u, 1000.0f);
    w.brake = k.wheelBrake;
    w.handbrake = k.wheelHandbrake;
    const TireModel::Forces f = m.Run(w);
    if (k.expectedSpin == 0.0f) {
      // Unbraked, the wheel turns with the ground.
      EXPECT_NEAR(f.angularVelocity * w.radius, u, 1e-3f) << k.what;
    } else {
      EXPECT_NEAR(f.angularVelocity * w.radius - u, k.expectedSpin, 1e-3f) << k.what;
    }
  }
}

// Front (p = 1) and rear (p = 0) wheels: the drive and brake balances share the forces with
// ramp(), the grip balance shares the grip with balance().
TEST(TireModelTest, BalancesSplitDriveBrakeAndGripBetweenTheAxles) {
  struct Case {
    const char* what;
    float driveBalance, brakeBalance, gripBalance;
    float throttle, brake;
    float frontForce, rearForce;
  };
  const Case cases[] = {
      {"drive to the front", 1.0f, 0.5f, 0.5f, 1, 0, 1000.0f, 0.0f},
      {"drive to the rear", 0.0f, 0.5f, 0.5f, 1, 0, 0.0f, 1000.0f},
      {"drive leaning to the front", 0.65f, 0.5f, 0.5f, 1, 0, 1000.0f, 700.0f},
      {"brake to the front", 0.5f, 1.0f, 0.5f, 0, 1, -3000.0f, 0.0f},
      {"brake split", 0.5f, 0.25f, 0.5f, 0, 1, -1500.0f, -3000.0f},
      // Grip of 1 × 2000 N shared: balance(0.8) gives the front 1.6 and the rear 0.4.
      {"grip to the front", 0.5f, 0.5f, 0.8f, 0, 1, -3000.0f, -800.0f},
  };
  for (const Case& k : cases) {
    Model m;
    m.s.maxDriveForce = 1000.0f;
    m.s.maxBrakeForce = 3000.0f;
    m.s.driveBalance = k.driveBalance;
    m.s.brakeBalance = k.brakeBalance;
    m.s.tireFrictionBalance = k.gripBalance;
    m.d.throttle = k.throttle;
    m.d.brake = k.brake;
    m.s.rollingResistance = 0.0f;
    const float u = k.throttle > 0 ? 0.0f : 10.0f;
    // Grip to spare, except where the grip split itself is tried.
    const float downforce = k.gripBalance != 0.5f ? 2000.0f : 1e6f;
    TireModel::Wheel front = Wheel(true, u, downforce);
    TireModel::Wheel rear = front;
    rear.positionRatio = 0.0f;
    EXPECT_NEAR(m.Run(front).tireForce.y, k.frontForce, 0.5f) << k.what << ", front";
    EXPECT_NEAR(m.Run(rear).tireForce.y, k.rearForce, 0.5f) << k.what << ", rear";
  }
}

}  // namespace
}  // namespace wh
