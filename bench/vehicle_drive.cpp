// Headless test drives of the bus templates on flat asphalt: acceleration, top speed, braking,
// a full-lock turn at 30 km/h and the turning circle. Prints one table; no timing involved.
// Usage: bench_vehicle_drive [BUS...] [--trace]
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

// RunUntil divides by this to turn seconds into frames, and Options gives it to the engine as the
// frame time, so both must use the same value: 2.0 s is 100 frames.
constexpr float kStep = 0.02f;
bool gTrace = false;

// One engine with its own ground and bus. Measure builds a fresh one for each test, so no speed,
// pose or pedal input carries over. The raw pointers refer to objects made through the engine and
// are for use only while it lives.
struct Drive {
  Engine engine;
  GameObject* bus = nullptr;
  Torv_CarControllerV3* controller = nullptr;
  Rigidbody* body = nullptr;
  double time = 0.0;

  static EngineOptions Options() {
    EngineOptions options;
    options.frameTime = kStep;
    return options;
  }
  explicit Drive(const std::string& name) : engine(Options()) {
    // A strip long enough for the top-speed run, wide enough for the turns.
    BuildFlatGround(-200.0f, 200.0f, -200.0f, 5000.0f);
    bus = engine.Instantiate(BusPrefab(name), Vector3::Zero(), Quaternion::Identity());
    controller = bus->GetComponent<Torv_CarControllerV3>();
    body = bus->GetComponent<Rigidbody>();
    // These 100 frames also advance the clock, so a test starts with time at about 2.0.
    Run(2.0, [] {});  // settle on the springs
  }
  float Speed() const { return controller->speed(); }
  // Runs for `seconds`, calling `each` before every frame; stops early when it returns true.
  void Run(double seconds, const std::function<void()>& each) {
    RunUntil(seconds, [&] {
      each();
      return false;
    });
  }
  // The condition is checked before each frame and once more after the last, so a callback that
  // never returns true is called frames + 1 times: Run(12.0) calls it 601 times.
  bool RunUntil(double seconds, const std::function<bool()>& done) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine.RunFrame();
      time += kStep;
      // One line per 25 frames is every half second; the count restarts with each call.
      if (gTrace && i % 25 == 0) {
        const Vector3 p = body->position();
        fmt::print(
            "  t {:6.2f} v {:6.2f} pos ({:7.2f} {:5.2f} {:8.2f}) yaw {:6.1f} steer {:5.1f}\n", time,
            Speed(), p.x, p.y, p.z, bus->transform->EulerAngles().y, controller->wheelSteerAngle());
      }
    }
    return done();
  }
  // Holds a speed with the throttle (proportional control).
  void HoldSpeed(float target) {
    // The throttle is 0.2 at the target, full from 1.6 m/s below it and zero from 0.4 m/s above.
    // It never brakes, and must be called every frame to follow the speed.
    controller->throttleInput = Mathf::Clamp((target - Speed()) * 0.5f + 0.2f, 0.0f, 1.0f);
  }
  bool AllGrounded() const {
    for (const auto& wd : controller->m_wheelData) {
      if (!wd.collider->isGrounded()) return false;
    }
    return true;
  }
};

struct Result {
  std::string bus;
  // Seconds, metres and m/s. A -1 that survives means the speed was not reached within the time
  // limit; brakeDistance then stays 0.
  double zeroTo50 = -1, speedAt10 = 0, topSpeed = 0, brake50 = -1, brakeDistance = 0;
  bool turnWheelLift = false, turnRollOver = false;
  double turnMaxRoll = 0, turnSpeed = 0, turningCircle = 0;
};

Result Measure(const std::string& name) {
  Result r;
  r.bus = name;
  {
    Drive d(name);
    d.controller->throttleInput = 1.0f;
    // 50 km/h is 13.89 m/s. The 2.0 taken off is the settling time from the constructor.
    if (d.RunUntil(60.0, [&] { return d.Speed() >= 50.0f / 3.6f; })) r.zeroTo50 = d.time - 2.0;
  }
  {
    Drive d(name);
    d.controller->throttleInput = 1.0f;
    d.Run(10.0, [] {});
    r.speedAt10 = d.Speed();
    float best = 0.0f;
    // Keeps the peak over these 170 s, not the speed at the end.
    d.Run(170.0, [&] { best = Mathf::Max(best, d.Speed()); });
    r.topSpeed = best;
  }
  {
    Drive d(name);
    d.controller->throttleInput = 1.0f;
    d.RunUntil(60.0, [&] { return d.Speed() >= 50.0f / 3.6f; });
    d.controller->throttleInput = 0.0f;
    d.controller->brakeInput = 1.0f;
    const double start = d.time;
    const Vector3 from = d.body->position();
    if (d.RunUntil(30.0, [&] { return d.Speed() <= 0.05f; })) {
      r.brake50 = d.time - start;
      r.brakeDistance = Vector3::Distance(from, d.body->position());
    }
  }
  {
    // 30 km/h, then full lock for 12 s while holding the speed.
    Drive d(name);
    const float target = 30.0f / 3.6f;
    d.RunUntil(60.0, [&] {
      d.HoldSpeed(target);
      // The small margin lets the run end even if the proportional throttle levels off just short
      // of the target.
      return d.Speed() >= target - 0.05f;
    });
    d.controller->steerInput = 1.0f;
    float speedSum = 0.0f;
    int samples = 0;
    d.Run(12.0, [&] {
      d.HoldSpeed(target);
      if (!d.AllGrounded()) r.turnWheelLift = true;
      const Vector3 up = d.body->rotation() * Vector3::Up();
      const Vector3 forward = d.body->rotation() * Vector3::Forward();
      const Vector3 right = d.body->rotation() * Vector3::Right();
      (void)forward;
      // The y of the unit right vector is the sine of the roll: 0.1 gives about 5.7 degrees. The
      // clamp keeps rounding past 1 from making asin return NaN.
      const double roll = std::asin(Mathf::Clamp(right.y, -1.0f, 1.0f)) * Mathf::kRad2Deg;
      r.turnMaxRoll = std::max(r.turnMaxRoll, std::fabs(roll));
      // An up.y below 0.5 means a tilt of more than 60 degrees from vertical, in any direction.
      if (up.y < 0.5f) r.turnRollOver = true;
      speedSum += d.Speed();
      ++samples;
    });
    r.turnSpeed = samples ? speedSum / samples : 0.0;
  }
  {
    // Turning circle: full lock at walking pace; the diameter of the outer front wheel's path.
    Drive d(name);
    d.controller->steerInput = 1.0f;
    // Gets the bus up to speed and onto its circle before the path is recorded.
    d.Run(8.0, [&] { d.HoldSpeed(2.0f); });
    // The outer wheel of a right turn is the left front wheel (the first steered wheel with x < 0).
    const Torv_CarControllerV3::WheelData* outer = nullptr;
    for (const auto& wd : d.controller->m_wheelData) {
      if (wd.wheel.steer && d.bus->transform->InverseTransformPoint(wd.transform->Position()).x < 0)
        outer = &wd;
    }
    std::vector<Vector3> path;
    d.Run(40.0, [&] {
      d.HoldSpeed(2.0f);
      Vector3 p = outer->transform->Position();
      // Flattened so that suspension movement adds nothing to the diameter.
      p.y = 0;
      path.push_back(p);
    });
    double diameter = 0;
    // The farthest pair of points spans the diameter once the path covers half the circle; about
    // 80 m of travel does so for circles up to some 51 m across. Taking every fifth point, 0.1 s
    // apart, leaves about 80,000 pairs instead of two million.
    for (size_t i = 0; i < path.size(); i += 5) {
      for (size_t j = i; j < path.size(); j += 5)
        diameter = std::max<double>(diameter, Vector3::Distance(path[i], path[j]));
    }
    r.turningCircle = diameter;
  }
  return r;
}

}  // namespace
}  // namespace wh

int main(int argc, char** argv) {
  std::vector<std::string> buses;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) {
      wh::gTrace = true;
    } else {
      buses.emplace_back(argv[i]);
    }
  }
  if (buses.empty()) {
    // Scoped to this block, so it is destroyed before Measure builds its own engines.
    wh::Engine engine;
    buses = wh::BusPrefabNames();
  }
  fmt::print("{:<16} {:>10} {:>10} {:>10} {:>11} {:>9} {:>16} {:>10} {:>11}\n", "bus", "0-50 km/h",
             "v@10s", "top speed", "brake 50-0", "distance", "30 km/h lock", "max roll",
             "turn circle");
  fmt::print("{:<16} {:>10} {:>10} {:>10} {:>11} {:>9} {:>16} {:>10} {:>11}\n", "", "", "", "", "",
             "", "(speed held)", "", "");
  for (const std::string& name : buses) {
    const wh::Result r = wh::Measure(name);
    fmt::print(
        "{:<16} {:>8.2f} s {:>6.2f} m/s {:>6.2f} m/s {:>9.2f} s {:>7.2f} m {:>16} {:>8.1f} deg "
        "{:>9.2f} m\n",
        r.bus, r.zeroTo50, r.speedAt10, r.topSpeed, r.brake50, r.brakeDistance,
        r.turnRollOver ? "ROLLED OVER" : (r.turnWheelLift ? "wheel lift" : "all grounded"),
        r.turnMaxRoll, r.turningCircle);
    fmt::print("{:<16} {:>10} {:>10} {:>10} {:>11} {:>9} {:>12.2f} m/s {:>10} {:>11}\n", "", "", "",
               "", "", "", r.turnSpeed, "", "");
  }
  return 0;
}
