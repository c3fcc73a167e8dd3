// One physics step of a bus driving a street: our controller with its wheel colliders (the city
// bus's and midi bus's four, the coach's six) beside Bullet's raycast vehicle with the same
// wheels, both driving the same street with the same speed profile and lane changes
// (support/StreetRoute.h), in one run. Every measured step is one of a real drive: the bodies
// move between the steps, so the wheel casts see a new pose each time.
//
// The vehicle-only pieces are parts of those world steps, read from callgrind's inclusive
// counts: ours is Torv_CarControllerV3::FixedUpdate plus PhysicsWorld::Impl::UpdateWheels (the
// wheel colliders), Bullet's is btRaycastVehicle::updateVehicle. One command measures them,
// for each bus, in instructions per step:
//
//   bench/vehicle_step_callgrind.sh [BINARY [EARLIER_BINARY]]
//
// With `--steps=N [BUS]` this program drives N steps of each side outside Google Benchmark
// (the drives are the functions OurDrive and BulletDrive, for --toggle-collect), prints where
// each bus went (speed, height, distance: a launched or pinned bus is flagged and the program
// fails) and counts heap allocations in our world steps. Without it, Google Benchmark times
// both world steps over the same drive (wall times drift on shared machines; the
// instruction counts are the figures to compare).
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/BulletReferenceWorld.h"
#include "support/CountedAllocations.h"
#include "support/OurReferenceWorld.h"
#include "support/StreetRoute.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace {

using bench_support::DriveLog;
using bench_support::StreetRoute;
constexpr float kDt = StreetRoute::kDt;
constexpr int kSettleSteps = 100;  // on the springs, at rest
constexpr int kWarmUpSteps = 250;  // driving away, before anything is measured
constexpr int kRouteSteps = 2000;  // the measured drive: 40 s, about 350 m
const char* const kBuses[] = {"CityBus", "Coach", "MidiBus"};

wh::Vector3 BuildingAt(int i) {
  const StreetRoute::Point p = StreetRoute::BuildingPosition(i);
  return {p.x, p.y, p.z};
}

// ---------------------------------------------------------------- ours
struct OurBus {
  wh::Engine engine{Options()};
  wh::PhysicsWorld* world = nullptr;
  wh::Torv_CarControllerV3* controller = nullptr;
  wh::Rigidbody* body = nullptr;
  wh::BusSettings settings;
  int step = 0;  // of the route, warm-up included
  long allocations = 0;

  static wh::EngineOptions Options() {
    wh::EngineOptions options;
    options.frameTime = kDt;  // one fixed step per frame, so DeltaTime is the step
    return options;
  }
  explicit OurBus(const char* name) {
    wh::Log::SetConsoleEnabled(false);
    bench_support::BuildRoadAndBuildings(StreetRoute::kBuildings, BuildingAt);
    settings = wh::LoadBusSettings(name);
    wh::GameObject* bus =
        engine.Instantiate(wh::Prefab(name, [this] { return wh::BuildBus(settings); }),
                           {0.0f, 0.0f, StreetRoute::kStartZ}, wh::Quaternion::Identity());
    controller = bus->GetComponent<wh::Torv_CarControllerV3>();
    body = bus->GetComponent<wh::Rigidbody>();
    world = engine.GetSystem<wh::PhysicsWorld>();
    engine.RunFor(kSettleSteps * kDt);
  }
  size_t Wheels() const { return controller->m_wheelData.size(); }
  void Steer() {
    const wh::Vector3 at = body->position();
    const wh::Vector3 heading = body->rotation() * wh::Vector3::Forward();
    const StreetRoute::Command c =
        StreetRoute::Drive(step * kDt, at.x, heading.x, controller->speed());
    controller->throttleInput = c.throttle;
    controller->brakeInput = c.brake;
    controller->steerInput = c.steer;
    ++step;
  }
  void Log(DriveLog& log) const {
    // The centre of mass, as on Bullet's side, whose chassis is placed by it.
    const wh::Vector3 at = body->worldCenterOfMass();
    log.Add(at.x, at.y, at.z, controller->speed());
  }
};

// ---------------------------------------------------------------- Bullet's raycast vehicle
struct BulletBus : bench_support::BulletReferenceWorld {
  std::unique_ptr<btBoxShape> chassisShape;
  btRigidBody* chassis = nullptr;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  float maxDriveForce = 0.0f, maxBrakeForce = 0.0f, maxSteer = 0.0f;
  int step = 0;

  // The same wheels as our bus: positions, radius and travel from its settings.
  BulletBus(const wh::BusSettings& s, const wh::Torv_CarControllerV3& ours)
      : BulletReferenceWorld(StreetRoute::kBuildings, BuildingAt) {
    const float bodyY =
        2.0f * s.wheelRadius + 0.1f + (s.height - 2.0f * s.wheelRadius - 0.1f) * 0.5f;
    chassisShape = std::make_unique<btBoxShape>(
        btVector3(s.width * 0.5f, (s.height - bodyY), s.length * 0.5f));
    chassis = Add(chassisShape.get(), s.mass, btVector3(0, bodyY + 0.05f, StreetRoute::kStartZ));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionTravelCm = s.suspensionDistance * 100.0f;
    tuning.m_maxSuspensionForce = 1e6f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addVehicle(vehicle.get());
    const float connectionY = s.wheelRadius + s.suspensionDistance * 0.5f - (bodyY + 0.05f);
    for (const wh::BusAxle& a : s.axles) {
      for (int side = -1; side <= 1; side += 2) {
        btWheelInfo& w = vehicle->addWheel(btVector3(side * a.track * 0.5f, connectionY, a.z),
                                           btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           s.suspensionDistance, s.wheelRadius, tuning, a.steer);
        w.m_bIsFrontWheel = a.steer;
      }
    }
    // The driver's pedals and wheel reach the same forces and lock as our bus's.
    maxDriveForce = ours.maxDriveForce;
    maxBrakeForce = ours.maxBrakeForce;
    maxSteer = ours.maxSteerAngle * SIMD_RADS_PER_DEG;
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kDt, 1, kDt);
  }
  btVector3 Position() const { return chassis->getWorldTransform().getOrigin(); }
  float Speed() const {
    return chassis->getLinearVelocity().dot(chassis->getWorldTransform().getBasis().getColumn(2));
  }
  void Steer() {
    const btVector3 heading = chassis->getWorldTransform().getBasis().getColumn(2);
    const StreetRoute::Command c =
        StreetRoute::Drive(step * kDt, Position().x(), heading.x(), Speed());
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle->getWheelInfo(i);
      // With this coordinate system a positive steering value turns towards +x, as ours does.
      if (w.m_bIsFrontWheel)
        vehicle->setSteeringValue(c.steer * maxSteer, i);
      else
        vehicle->applyEngineForce(c.throttle * maxDriveForce, i);
      vehicle->setBrake(c.brake * maxBrakeForce * kDt, i);
    }
    ++step;
  }
  void Log(DriveLog& log) const {
    log.Add(Position().x(), Position().y(), Position().z(), Speed());
  }
};

// The measured pieces; out of line so callgrind can collect exactly them. Our world step is
// the engine's frame of one fixed step: the controller's physics step, the world's step with
// the wheel colliders, and the controller's frame update that steers the wheel colliders and
// places the wheel meshes (Bullet's vehicle places its wheels in updateVehicle too).
__attribute__((noinline)) void OurWorldStep(OurBus& b) {
  const long before = bench_support::gAllocations.load(std::memory_order_relaxed);
  b.engine.RunFrame();
  b.allocations += bench_support::gAllocations.load(std::memory_order_relaxed) - before;
}
__attribute__((noinline)) void BulletWorldStep(BulletBus& b) {
  b.world.stepSimulation(kDt, 1, kDt);
}

template <typename Bus, typename Step>
void DriveSteps(Bus& b, int steps, DriveLog* log, Step step) {
  for (int s = 0; s < steps; ++s) {
    b.Steer();
    step(b);
    if (log) b.Log(*log);
  }
}
__attribute__((noinline)) void OurDrive(OurBus& b, int steps, DriveLog& log) {
  DriveSteps(b, steps, &log, OurWorldStep);
}
__attribute__((noinline)) void BulletDrive(BulletBus& b, int steps, DriveLog& log) {
  DriveSteps(b, steps, &log, BulletWorldStep);
}

int RunSteps(int steps, const std::vector<std::string>& buses) {
  bool allDrove = true;
  for (const std::string& bus : buses) {
    OurBus ours(bus.c_str());
    BulletBus bullet(ours.settings, *ours.controller);
    DriveSteps(ours, kWarmUpSteps, nullptr, OurWorldStep);
    DriveSteps(bullet, kWarmUpSteps, nullptr, BulletWorldStep);
    ours.allocations = 0;
    DriveLog ourLog, bulletLog;
    ourLog.Start(ours.body->worldCenterOfMass().z);
    bulletLog.Start(bullet.Position().z());
    OurDrive(ours, steps, ourLog);
    BulletDrive(bullet, steps, bulletLog);
    std::printf(
        "%s: %zu wheels, %d steps driving the street; %ld heap allocations in our world steps\n",
        bus.c_str(), ours.Wheels(), steps, ours.allocations);
    allDrove &= ourLog.Check("ours", kDt);
    allDrove &= bulletLog.Check("Bullet", kDt);
  }
  return allDrove ? 0 : 1;
}

// Google Benchmark: each run is one drive of kRouteSteps steps on a fresh bus.
void BM_OurWorldStep(benchmark::State& state, const char* name) {
  OurBus b(name);
  DriveSteps(b, kWarmUpSteps, nullptr, OurWorldStep);
  for (auto _ : state) {
    b.Steer();
    OurWorldStep(b);
  }
  state.counters["wheels"] = static_cast<double>(b.Wheels());
  state.counters["speed"] = b.controller->speed();
}
void BM_BulletWorldStep(benchmark::State& state, const char* name) {
  OurBus ours(name);
  BulletBus b(ours.settings, *ours.controller);
  DriveSteps(b, kWarmUpSteps, nullptr, BulletWorldStep);
  for (auto _ : state) {
    b.Steer();
    BulletWorldStep(b);
  }
  state.counters["speed"] = b.Speed();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0) {
      char* end = nullptr;
      const long steps = std::strtol(argv[i] + 8, &end, 10);
      // The street is 1.5 km: at most about 7,000 steps of this drive stay on it.
      if (end == argv[i] + 8 || *end != '\0' || steps < 1 || steps > 7000) {
        std::fprintf(stderr, "--steps wants a whole number of steps from 1 to 7000, got '%s'\n",
                     argv[i] + 8);
        return 2;
      }
      // An optional bus name after the step count measures that bus alone.
      std::vector<std::string> buses(std::begin(kBuses), std::end(kBuses));
      if (i + 1 < argc) {
        if (std::find(buses.begin(), buses.end(), argv[i + 1]) == buses.end()) {
          std::fprintf(stderr, "no bus '%s' to drive: CityBus, Coach or MidiBus\n", argv[i + 1]);
          return 2;
        }
        buses = {argv[i + 1]};
      }
      return RunSteps(static_cast<int>(steps), buses);
    }
  }
  for (const char* bus : kBuses) {
    const std::string suffix = std::string("/") + bus;
    benchmark::RegisterBenchmark(("OurWorldStep" + suffix).c_str(), BM_OurWorldStep, bus)
        ->Iterations(kRouteSteps)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BulletWorldStep" + suffix).c_str(), BM_BulletWorldStep, bus)
        ->Iterations(kRouteSteps)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
