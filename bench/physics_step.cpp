// One physics step of a street: a 12 m, 12 t bus on six wheels, 40 kinematic cars driving
// along lines and 200 static buildings on a triangle-mesh road. Our world (wheel colliders)
// beside the same world built with Bullet's defaults and its raycast vehicle, in one run.
// With `--steps=N` it runs N steps of each outside Google Benchmark, for callgrind
// (--toggle-collect on the four *Step functions below gives instructions per step).
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/BulletReferenceWorld.h"
#include "support/OurReferenceWorld.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kBusMass = 12000.0f;
constexpr int kCars = 40;
constexpr int kBuildings = 200;
// Positive z is the front: only the axle at 4.5 passes the `z > 0` front-wheel test in
// BulletWorld, and the other two sit close together at the rear.
const float kWheelZ[3] = {4.5f, -2.5f, -4.0f};
constexpr float kWheelX = 1.1f;
constexpr float kWheelY = -1.55f;  // just below the chassis, as bus wheels hang
constexpr float kRadius = 0.5f;
constexpr float kTravel = 0.3f;
// With a 3 m high body this leaves its underside 0.75 m above the road. The wheel mounts are at
// 2.25 - 1.55 = 0.70 m, less than radius plus travel (0.8 m), so the wheels reach the road from
// the start.
constexpr float kBusY = 2.25f;

// Rows of 20, 30 m apart both ways: building 0 stands at x -300, z 40 and building 199 at x 270, z
// 310. Both worlds take their positions from here, so the layouts match.
wh::Vector3 BuildingPosition(int i) {
  return {-300.0f + 30.0f * (i % 20), 5.0f, 40.0f + 30.0f * (i / 20)};
}
// Eight lanes 6 m apart, from z -20 to z -62. Cars sharing a lane differ by 8 in i, so they start
// 20 m apart.
wh::Vector3 CarStart(int i) {
  return {-50.0f + 2.5f * i, 0.75f, -20.0f - 6.0f * (i % 8)};
}
float CarX(int i, int step) {
  // Back and forth over 100 m at 10 m/s.
  const float t = static_cast<float>(step) * kDt * 10.0f + 2.5f * static_cast<float>(i);
  // A triangle wave: the first 100 m of the phase go out, the next 100 m come back. Car 39 starts
  // at phase 97.5, x 47.5; 25 steps later the phase is 102.5 and x is 47.5 again, now heading
  // back. At step 0 the result equals CarStart's x.
  const float phase = std::fmod(t, 200.0f);
  return -50.0f + (phase < 100.0f ? phase : 200.0f - phase);
}

// ---------------------------------------------------------------- our world

struct OurWorld {
  wh::Engine engine;
  // The raw pointers here are only borrowed; this struct deletes none of them.
  wh::PhysicsWorld* world = nullptr;
  wh::Rigidbody* bus = nullptr;
  std::vector<wh::Rigidbody*> cars;
  int step = 0;

  OurWorld() {
    wh::Log::SetConsoleEnabled(false);
    bench_support::BuildRoadAndBuildings(kBuildings, BuildingPosition);
    for (int i = 0; i < kCars; ++i) {
      wh::GameObject* c = wh::GameObject::Create("Car");
      c->transform->SetPosition(CarStart(i));
      c->AddComponent<wh::BoxCollider>()->SetSize({4, 1.5f, 2});
      auto* body = c->AddComponent<wh::Rigidbody>();
      body->SetIsKinematic(true);
      cars.push_back(body);
    }
    wh::GameObject* root = wh::GameObject::Create("Bus");
    root->transform->SetPosition({0, kBusY, 0});
    root->AddComponent<wh::BoxCollider>()->SetSize({2.5f, 3, 12});
    std::vector<wh::WheelCollider*> wheels;
    for (float z : kWheelZ) {
      for (float x : {-kWheelX, kWheelX}) {
        wh::GameObject* w = wh::GameObject::Create("Wheel", root->transform);
        w->transform->SetLocalPosition({x, kWheelY, z});
        auto* wheel = w->AddComponent<wh::WheelCollider>();
        wheel->radius = kRadius;
        wheel->suspensionDistance = kTravel;
        wheel->suspensionSpring.spring = 250000;
        wheel->suspensionSpring.damper = 15000;
        wheel->forwardFriction.stiffness = 0;
        wheel->sidewaysFriction.stiffness = 0;
        wheel->motorTorque = 0.00001f;  // as the vehicle controller keeps it
        wheels.push_back(wheel);
      }
    }
    bus = root->AddComponent<wh::Rigidbody>();
    bus->SetMass(kBusMass);
    world = engine.GetSystem<wh::PhysicsWorld>();
    // One step with the finished bus comes before sprungMass() is read below. It bypasses
    // MoveCars, so the car counter stays at 0.
    world->FixedStep(kDt);
    for (wh::WheelCollider* w : wheels) {
      // Spring compression under the wheel's share of the weight, as a fraction of the travel. For
      // 2,000 kg: 19,620 N / 250,000 = 0.078 m, and 0.078 / 0.3 gives about 0.26.
      w->suspensionSpring.targetPosition =
          w->sprungMass() * 9.81f / w->suspensionSpring.spring / kTravel;
    }
    // Two simulated seconds. Both worlds settle for 100 calls of Step, so their cars are at the
    // same point when measuring starts.
    for (int i = 0; i < 100; ++i) Step();  // settle
  }
  void MoveCars() {
    for (int i = 0; i < kCars; ++i) {
      wh::Vector3 p = CarStart(i);
      p.x = CarX(i, step);
      cars[static_cast<size_t>(i)]->MovePosition(p);
    }
    ++step;
  }
  void Step() {
    MoveCars();
    world->FixedStep(kDt);
    world->AfterFixedStep();
  }
};

// ---------------------------------------------------------------- Bullet's defaults

struct BulletWorld : bench_support::BulletReferenceWorld {
  // btBoxShape takes half extents, so these match the 4 x 1.5 x 2 car and 2.5 x 3 x 12 bus boxes
  // of OurWorld.
  btBoxShape carShape{btVector3(2, 0.75f, 1)};
  btBoxShape chassisShape{btVector3(1.25f, 1.5f, 6)};
  std::vector<btRigidBody*> cars;
  btRigidBody* chassis = nullptr;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  // Declared after the raycaster it points to, so it is destroyed first.
  std::unique_ptr<btRaycastVehicle> vehicle;
  int step = 0;

  // The base constructor has already added the road and buildings when this body runs.
  BulletWorld() : BulletReferenceWorld(kBuildings, BuildingPosition) {
    for (int i = 0; i < kCars; ++i) {
      const wh::Vector3 p = CarStart(i);
      btRigidBody* car = Add(&carShape, 0, btVector3(p.x, p.y, p.z));
      car->setCollisionFlags(car->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      car->setActivationState(DISABLE_DEACTIVATION);
      cars.push_back(car);
    }
    chassis = Add(&chassisShape, kBusMass, btVector3(0, kBusY, 0));
    // A sleeping chassis would make later steps cheaper and spoil the comparison.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    // Bullet scales this by the chassis mass: 20 x 12,000 = 240,000 N/m, close to the 250,000 set
    // on our wheels.
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_frictionSlip = 1.0f;
    // Bullet wants centimetres here: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
    tuning.m_maxSuspensionForce = 1e6f;  // the default 6 kN cannot hold a bus
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    // Axis indices for right, up and forward: x, y, z.
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addVehicle(vehicle.get());
    for (float z : kWheelZ) {
      for (float x : {-kWheelX, kWheelX}) {
        vehicle->addWheel(btVector3(x, kWheelY, z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          kTravel, kRadius, tuning, z > 0);
      }
    }
    for (int i = 0; i < 100; ++i) Step();
  }
  void MoveCars() {
    for (int i = 0; i < kCars; ++i) {
      const wh::Vector3 p = CarStart(i);
      // Start from the current transform so that only the origin changes and the rotation is kept.
      btTransform t = cars[static_cast<size_t>(i)]->getWorldTransform();
      t.setOrigin(btVector3(CarX(i, step), p.y, p.z));
      cars[static_cast<size_t>(i)]->setWorldTransform(t);
    }
    ++step;
  }
  void Step() {
    MoveCars();
    // A fixed step equal to the elapsed time, with at most one substep, makes each call exactly
    // one physics step. The vehicle is updated inside it, since addVehicle registered it with the
    // world.
    world.stepSimulation(kDt, 1, kDt);
  }
};

// The four measured pieces; out of line so callgrind can collect exactly them.
__attribute__((noinline)) void OurWorldStep(OurWorld& w) {
  w.Step();
}
__attribute__((noinline)) void BulletWorldStep(BulletWorld& w) {
  w.Step();
}
// Wheel work alone: no world step runs between calls, and the cars stay where settling left them.
// BulletVehicleStep is its counterpart.
__attribute__((noinline)) void OurWheelsStep(OurWorld& w) {
  w.world->StepWheelColliders(kDt);
}
__attribute__((noinline)) void BulletVehicleStep(BulletWorld& w) {
  w.vehicle->updateVehicle(kDt);
}

// The world is built and settled before the loop, so neither is timed.
void BM_OurWorldStep(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) OurWorldStep(w);
  benchmark::DoNotOptimize(w.bus->position());
}
void BM_BulletDefaultWorldStep(benchmark::State& state) {
  BulletWorld w;
  for (auto _ : state) BulletWorldStep(w);
  benchmark::DoNotOptimize(w.chassis->getWorldTransform());
}
void BM_OurSixWheelColliders(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) OurWheelsStep(w);
}
void BM_BulletRaycastVehicleSixWheels(benchmark::State& state) {
  BulletWorld w;
  for (auto _ : state) BulletVehicleStep(w);
}
BENCHMARK(BM_OurWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletDefaultWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurSixWheelColliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRaycastVehicleSixWheels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0) {
      // Skips the eight characters of the prefix, so `--steps=500` gives 500. The first such
      // argument decides the run, and later ones are not read.
      const int steps = std::stoi(argv[i] + 8);
      {
        // The block destroys this world and its engine before the Bullet world is built.
        OurWorld ours;
        for (int s = 0; s < steps; ++s) OurWorldStep(ours);
        for (int s = 0; s < steps; ++s) OurWheelsStep(ours);
        std::printf("ours: bus at height %.3f after %d steps\n", ours.bus->position().y, steps);
      }
      {
        BulletWorld bullet;
        for (int s = 0; s < steps; ++s) BulletWorldStep(bullet);
        for (int s = 0; s < steps; ++s) BulletVehicleStep(bullet);
        std::printf("bullet: chassis at height %.3f\n",
                    static_cast<float>(bullet.chassis->getWorldTransform().getOrigin().y()));
      }
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
