// One physics step of a bus driving on a flat road: our controller with its wheel colliders
// (the city bus's four, the coach's six) beside Bullet's raycast vehicle with the same wheels
// on the same road and buildings, in one run. The vehicle-only pieces are the controller's step
// plus its wheel colliders against btRaycastVehicle::updateVehicle.
// With `--steps=N` it runs N steps of each piece outside Google Benchmark, for callgrind
// (--toggle-collect on the *Step functions below; `--steps=N BUS` for one bus), and counts heap
// allocations in our pieces.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include "support/BulletReferenceWorld.h"
#include "support/OurReferenceWorld.h"
#include <btBulletDynamicsCommon.h>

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
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 0.02f;
constexpr int kBuildings = 100;

wh::Vector3 BuildingPosition(int i) { return {-150.0f + 30.0f * (i % 10), 5.0f, 40.0f + 30.0f * (i / 10)}; }

// ---------------------------------------------------------------- ours
struct OurBus {
  wh::Engine engine{Options()};
  wh::PhysicsWorld* world = nullptr;
  wh::Torv_CarControllerV3* controller = nullptr;
  wh::Rigidbody* body = nullptr;
  wh::BusSettings settings;

  static wh::EngineOptions Options() {
    wh::EngineOptions options;
    options.frameTime = kDt;  // one fixed step per frame, so DeltaTime is the step
    return options;
  }
  explicit OurBus(const char* name) {
    wh::Log::SetConsoleEnabled(false);
    bench_support::BuildRoadAndBuildings(kBuildings, BuildingPosition);
    settings = wh::LoadBusSettings(name);
    wh::GameObject* bus = engine.Instantiate(wh::Prefab(name, [this] { return wh::BuildBus(settings); }),
                                             wh::Vector3::Zero(), wh::Quaternion::Identity());
    controller = bus->GetComponent<wh::Torv_CarControllerV3>();
    body = bus->GetComponent<wh::Rigidbody>();
    world = engine.GetSystem<wh::PhysicsWorld>();
    engine.RunFor(2.0);  // settle
    controller->throttleInput = 0.6f;
    controller->steerInput = 0.2f;
    engine.RunFor(2.0);  // rolling, turning gently
  }
  size_t Wheels() const { return controller->m_wheelData.size(); }
};

// ---------------------------------------------------------------- Bullet's raycast vehicle
struct BulletBus : bench_support::BulletReferenceWorld {
  std::unique_ptr<btBoxShape> chassisShape;
  btRigidBody* chassis = nullptr;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  // The same wheels as our bus: positions, radius and travel from its settings.
  explicit BulletBus(const wh::BusSettings& s) : BulletReferenceWorld(kBuildings, BuildingPosition) {
    const float bodyY = 2.0f * s.wheelRadius + 0.1f + (s.height - 2.0f * s.wheelRadius - 0.1f) * 0.5f;
    chassisShape = std::make_unique<btBoxShape>(btVector3(s.width * 0.5f, (s.height - bodyY) , s.length * 0.5f));
    chassis = Add(chassisShape.get(), s.mass, btVector3(0, bodyY + 0.05f, 0));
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
        vehicle->addWheel(btVector3(side * a.track * 0.5f, connectionY, a.z), btVector3(0, -1, 0),
                          btVector3(-1, 0, 0), s.suspensionDistance, s.wheelRadius, tuning, a.steer);
      }
    }
    for (int i = 0; i < 100; ++i) world.stepSimulation(kDt, 1, kDt);
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
      if (!vehicle->getWheelInfo(i).m_bIsFrontWheel) vehicle->applyEngineForce(3000.0f, i);
      else vehicle->setSteeringValue(0.1f, i);
    }
    for (int i = 0; i < 100; ++i) world.stepSimulation(kDt, 1, kDt);
  }
};

// The measured pieces; out of line so callgrind can collect exactly them.
__attribute__((noinline)) void OurWorldStep(OurBus& b) {
  b.controller->FixedUpdate();
  b.world->FixedStep(kDt);
  b.world->AfterFixedStep();
}
__attribute__((noinline)) void OurVehicleStep(OurBus& b) {
  b.controller->FixedUpdate();
  b.world->StepWheelColliders(kDt);
}
__attribute__((noinline)) void OurControllerStep(OurBus& b) { b.controller->FixedUpdate(); }
__attribute__((noinline)) void BulletWorldStep(BulletBus& b) { b.world.stepSimulation(kDt, 1, kDt); }
__attribute__((noinline)) void BulletVehicleStep(BulletBus& b) { b.vehicle->updateVehicle(kDt); }

void BM_OurWorldStep(benchmark::State& state, const char* bus) {
  OurBus b(bus);
  for (auto _ : state) OurWorldStep(b);
  state.counters["wheels"] = static_cast<double>(b.Wheels());
}
void BM_OurVehicleStep(benchmark::State& state, const char* bus) {
  OurBus b(bus);
  for (auto _ : state) OurVehicleStep(b);
  state.counters["ns_per_wheel"] = benchmark::Counter(
      static_cast<double>(state.iterations() * b.Wheels()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_BulletWorldStep(benchmark::State& state, const char* bus) {
  BulletBus b(OurBus(bus).settings);
  for (auto _ : state) BulletWorldStep(b);
}
void BM_BulletRaycastVehicleStep(benchmark::State& state, const char* bus) {
  BulletBus b(OurBus(bus).settings);
  for (auto _ : state) BulletVehicleStep(b);
  state.counters["ns_per_wheel"] = benchmark::Counter(
      static_cast<double>(state.iterations() * b.vehicle->getNumWheels()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0) {
      const int steps = std::stoi(argv[i] + 8);
      // An optional bus name after the step count measures that bus alone.
      std::vector<std::string> buses = {"CityBus", "Coach"};
      if (i + 1 < argc) buses = {argv[i + 1]};
      for (const std::string& bus : buses) {
        const char* name = bus.c_str();
        OurBus ours(name);
        const long before = gAllocations.load();
        for (int s = 0; s < steps; ++s) OurVehicleStep(ours);
        for (int s = 0; s < steps; ++s) OurControllerStep(ours);
        const long allocations = gAllocations.load() - before;
        for (int s = 0; s < steps; ++s) OurWorldStep(ours);
        BulletBus bullet(ours.settings);
        for (int s = 0; s < steps; ++s) BulletVehicleStep(bullet);
        for (int s = 0; s < steps; ++s) BulletWorldStep(bullet);
        std::printf("%s: %zu wheels, %ld heap allocations in %d vehicle steps, speed %.2f m/s\n", name,
                    ours.Wheels(), allocations, 2 * steps, ours.controller->speed());
      }
      return 0;
    }
  }
  for (const char* bus : {"CityBus", "Coach"}) {
    const std::string suffix = std::string("/") + bus;
    benchmark::RegisterBenchmark(("OurVehicleStep" + suffix).c_str(), BM_OurVehicleStep, bus)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BulletRaycastVehicleStep" + suffix).c_str(), BM_BulletRaycastVehicleStep, bus)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("OurWorldStep" + suffix).c_str(), BM_OurWorldStep, bus)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BulletWorldStep" + suffix).c_str(), BM_BulletWorldStep, bus)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
