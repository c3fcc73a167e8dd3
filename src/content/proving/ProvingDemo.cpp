/*
 * Drives the bus round the lap in a closed loop and judges the result. Every pass of the loop in
 * Run reads the bus's place and speed, finds the nearest point of the driving line, turns that
 * into steer and pedal values for the vehicle input, and then lets the engine run one frame. The
 * phases follow one another from full throttle to the parked stop, filling the result on the way.
 * The bus, its controller and its input must exist before a Driver is made and must outlive it.
 */
#include "content/proving/ProvingDemo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "content/proving/ProvingBus.h"
#include "content/proving/ProvingCourse.h"
#include "content/proving/ProvingGroundController.h"
#include "content/proving/ProvingGroundScene.h"
#include "content/vehicles/DrivingPanel.h"
#include "platform/core/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

using C = ProvingCourse;
// Metres between line points; it also converts distances into index steps, so the line must be
// built with this same value.
constexpr float kLineStep = 2.0f;
constexpr double kReportEvery = 5.0;

enum class Phase { Accelerate, Brake, Lap, Stop, Done };

const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::Accelerate:
      return "accelerate";
    case Phase::Brake:
      return "brake";
    case Phase::Lap:
      return "lap";
    case Phase::Stop:
      return "stop";
    case Phase::Done:
      return "done";
  }
  return "";
}

// The speed the driver aims for at a point of the lap (km/h).
float TargetSpeed(const Vector3& p) {
  const bool eastLeg = p.x > C::kEastX - 6.0f && p.z > 0.0f && p.z < C::kStraightEndZ;
  // The slalom covers z 125 to 370 and is tested first because it overlaps the turn: at (80, 365)
  // both tests hold and 26 wins over 42.
  const bool slalom =
      eastLeg && p.z < C::kFirstConeZ + 40.0f && p.z > C::ConeZ(C::kConeCount - 1) - 25.0f;
  if (slalom) return 26.0f;
  if (p.z > C::kStraightEndZ - 40.0f) return 42.0f;  // into and round the banked turn
  if (eastLeg) return 40.0f;
  if (p.z < 10.0f) return 34.0f;  // the flat turn
  return 50.0f;
}

class Driver {
 public:
  Driver(Engine& engine, std::ostream& out, ProvingBus& bus, Torv_UIController* gear)
      : engine_(engine),
        out_(out),
        bus_(bus),
        car_(*bus.Controller()),
        input_(*bus.Input()),
        gear_(gear),
        line_(C::DrivingLine(kLineStep, 20.0f)) {
    // The wheel base from the steered and the driven axle, as the bus is built.
    float steered = 0.0f, driven = 0.0f;
    // When several wheels steer or drive, the last one's z stands for its axle. Both are measured
    // in the bus's own space, so its place and heading do not matter.
    for (const Torv_CarControllerV3::Wheel& w : car_.wheels) {
      const WheelCollider* collider = w.wheelCollider.Get();
      if (!collider) continue;
      const float z = bus_.transform->InverseTransformPoint(collider->transform->Position()).z;
      if (w.steer) steered = z;
      if (w.drive) driven = z;
    }
    rearAxleZ_ = driven;
    wheelBase_ = std::max(1.0f, steered - driven);
    // The callback holds this driver's address, so the destructor has to clear it before the bus
    // can report another impact.
    bus_.onImpact = [this](const ProvingBus::Impact& impact) {
      Event(fmt::format("impact with {} at {:.0f} km/h", impact.with, impact.speedKmh));
      ++result_.impacts;
    };
  }
  ~Driver() {
    bus_.onImpact = nullptr;
    input_.ApplyExternalInput(0.0f, 0.0f, false);
  }

  // Times are simulated seconds from the engine's clock, counted from the call. The first failure
  // is kept: after a timeout the two checks below are skipped. Impacts are counted but do not fail
  // the run.
  ProvingDemoResult Run(double timeLimit) {
    const double start = engine_.GetClock().Time();
    double nextReport = 0.0;
    while (phase_ != Phase::Done) {
      t_ = engine_.GetClock().Time() - start;
      if (t_ >= nextReport) {
        Report();
        nextReport += kReportEvery;
      }
      if (t_ > timeLimit) {
        result_.failure =
            fmt::format("the lap was not finished in {:.0f} s ({})", timeLimit, PhaseName(phase_));
        break;
      }
      Steer();
      engine_.RunFrame();
    }
    // One more frame, so the input has taken the parked gear when the last line is written.
    if (phase_ == Phase::Done) engine_.RunFrame();
    t_ = engine_.GetClock().Time() - start;
    result_.simulatedSeconds = t_;
    Report();
    if (result_.failure.empty() && result_.straightEndKmh <= 40.0f) {
      result_.failure = fmt::format("the bus reached the braking zone at only {:.1f} km/h",
                                    result_.straightEndKmh);
    }
    if (result_.failure.empty() && !result_.stoppedInZone) {
      result_.failure =
          fmt::format("the bus stopped at z {:.1f}, outside the braking zone", result_.stopZ);
    }
    return result_;
  }

 private:
  void Event(const std::string& what) { out_ << fmt::format("{:7.2f} s  event: {}\n", t_, what); }

  void Report() {
    const Vector3 p = bus_.transform->Position();
    out_ << fmt::format("{:7.2f} s  {:5.1f} km/h  gear {:>2}  at ({:6.1f}, {:4.1f}, {:6.1f})  {}\n",
                        t_, bus_.SpeedKmh(), bus_.GearName(), p.x, p.y, p.z, PhaseName(phase_));
  }

  // Nearest point of the line, searched a little ahead of the last one so the lap's ends
  // (which lie side by side at the start) are never confused.
  size_t Progress(const Vector3& p) {
    size_t best = index_;
    float bestDistance = (line_[index_] - p).SqrMagnitude();
    // The window is 15 points, so it reaches 28 m ahead, and the index cannot go back.
    for (size_t i = index_; i < std::min(line_.size(), index_ + 15); ++i) {
      const float d = (line_[i] - p).SqrMagnitude();
      if (d < bestDistance) bestDistance = d, best = i;
    }
    index_ = best;
    return best;
  }

  // Pure pursuit: the arc from the rear axle through a point ahead on the line gives the steering
  // angle. With a wheel base of 6 m and a point 1 m right and 10 m ahead, the angle is about 6.8
  // degrees, then scaled by the car's largest angle to -1..1.
  float SteerTowardsLine(float speed) {
    // The look-ahead is 0.9 s of travel within 8 to 20 m: 50 km/h gives 12.5 m, which is 6 points.
    const float lookAhead = std::clamp(std::fabs(speed) * 0.9f, 8.0f, 20.0f);
    const size_t ahead =
        std::min(line_.size() - 1, index_ + static_cast<size_t>(lookAhead / kLineStep));
    Vector3 local = bus_.transform->InverseTransformPoint(line_[ahead]);
    // Measured from the rear axle, as the arc formula needs, not from the bus's origin.
    local.z -= rearAxleZ_;
    const float distance = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    const float alpha = std::atan2(local.x, local.z);
    const float angle = std::atan(2.0f * wheelBase_ * std::sin(alpha) / distance) * Mathf::kRad2Deg;
    return std::clamp(angle / std::max(1.0f, car_.maxSteerAngle), -1.0f, 1.0f);
  }

  struct Controls {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
  };

  // Between the target and 3 km/h above it the bus coasts, which keeps the pedals from fighting.
  // For a target of 26, throttle is full at 18 and half at 22; the brake starts at 29 and is full
  // at 41.
  void HoldSpeed(Controls& c, float targetKmh) {
    const float v = bus_.SpeedKmh();
    c.throttle = std::clamp((targetKmh - v) / 8.0f, 0.0f, 1.0f);
    c.brake = std::clamp((v - targetKmh - 3.0f) / 12.0f, 0.0f, 1.0f);
  }

  void Steer() {
    const Vector3 p = bus_.transform->Position();
    const float speedKmh = bus_.SpeedKmh();
    Progress(p);
    Controls c;
    c.steer = SteerTowardsLine(speedKmh / 3.6f);
    switch (phase_) {
      case Phase::Accelerate:
        c.throttle = 1.0f;
        if (p.z >= C::kBrakingZoneStartZ) {
          result_.straightEndKmh = speedKmh;
          Event(fmt::format("end of the straight at {:.1f} km/h; braking", speedKmh));
          phase_ = Phase::Brake;
        }
        break;
      case Phase::Brake:
        c.brake = 1.0f;
        if (std::fabs(speedKmh) < 0.5f) {
          if (stillSince_ < 0.0) stillSince_ = t_;
          if (t_ - stillSince_ > 1.0) {
            result_.stopZ = p.z;
            result_.stoppedInZone = p.z >= C::kBrakingZoneStartZ && p.z <= C::kBrakingZoneEndZ;
            Event(fmt::format("stopped at z {:.1f}, {:.1f} m into the braking zone ({})", p.z,
                              p.z - C::kBrakingZoneStartZ,
                              result_.stoppedInZone ? "inside" : "outside"));
            phase_ = Phase::Lap;
          }
        }
        break;
      case Phase::Lap: {
        HoldSpeed(c, TargetSpeed(p));
        const Phase was = phase_;
        // The margin is 7 points. The first index that passes lies at z = 14, leaving 14 m of line
        // to steer by while braking.
        if (index_ + 1 >= line_.size() - static_cast<size_t>(15.0f / kLineStep))
          phase_ = Phase::Stop;
        if (!enteredSlalom_ && p.x > C::kEastX - 6.0f && p.z < C::kFirstConeZ + 10.0f) {
          enteredSlalom_ = true;
          Event("slalom");
        }
        if (enteredSlalom_ && !leftSlalom_ && p.z < C::ConeZ(C::kConeCount - 1) - 10.0f) {
          leftSlalom_ = true;
          Event("slalom done");
        }
        if (was != phase_) Event("lap complete; stopping");
        break;
      }
      case Phase::Stop:
        c.brake = 1.0f;
        if (std::fabs(speedKmh) < 0.5f) {
          // Parked as a player parks: the selector to P.
          if (gear_) gear_->ChangeGear(0.0f);
          result_.lapComplete = true;
          Event(fmt::format("parked at ({:.1f}, {:.1f})", p.x, p.z));
          phase_ = Phase::Done;
        }
        break;
      case Phase::Done:
        break;
    }
    // One pedal axis: forward for gas, backward for the brake.
    input_.ApplyExternalInput(c.steer, c.throttle - c.brake, phase_ != Phase::Done);
  }

  Engine& engine_;
  std::ostream& out_;
  ProvingBus& bus_;
  Torv_CarControllerV3& car_;
  VehicleInput& input_;
  Torv_UIController* gear_;
  float wheelBase_ = 1.0f;
  float rearAxleZ_ = 0.0f;
  std::vector<Vector3> line_;
  size_t index_ = 0;
  Phase phase_ = Phase::Accelerate;
  double t_ = 0.0;
  // When the speed first fell below 0.5 km/h in the braking phase; negative until then.
  double stillSince_ = -1.0;
  bool enteredSlalom_ = false;
  bool leftSlalom_ = false;
  ProvingDemoResult result_;
};

}  // namespace

ProvingDemoResult RunProvingDemo(Engine& engine, std::ostream& transcript, double timeLimit) {
  engine.Scenes().LoadSceneNow(kProvingGroundSceneName);
  ProvingBus* bus = nullptr;
  // The bus appears once the controller's Start has run, so frames are run until it does, ten at
  // most.
  for (int i = 0; i < 10 && !bus; ++i) {
    engine.RunFrame();
    if (auto* ground = ProvingGroundController::Instance()) bus = ground->Bus();
  }
  if (!bus || !bus->Controller() || !bus->Input()) {
    ProvingDemoResult failed;
    failed.failure = "the proving ground spawned no bus";
    return failed;
  }
  transcript << "demo: the city bus on the proving ground; time, speed, gear, position, phase\n";
  // The demo drives in D, as the panel starts, and parks by the panel's selector.
  Torv_MobileButtons* panel = Torv_MobileButtons::Instance();
  // Without a panel the selector is null, and the final stop leaves the gear alone.
  Driver driver(engine, transcript, *bus, panel ? panel->gearButton.Get() : nullptr);
  return driver.Run(timeLimit);
}

}  // namespace wh
