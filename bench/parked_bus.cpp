// Headless: every bus template parked on flat asphalt with the brake or the handbrake on for a
// minute of game time after settling for three seconds. Prints how far each one drifts in that
// minute, its speed at the end and whether (and when, counted from its placing) its body falls
// asleep. No timing involved.
// Usage: bench_parked_bus [BUS...]
#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

constexpr float kStep = 0.02f;
constexpr double kSettle = 3.0;
constexpr double kHold = 60.0;

struct Parked {
  double drift = 0.0;       // horizontal distance from the settled pose, metres
  double endSpeed = 0.0;    // m/s
  double asleepAfter = -1;  // seconds after it was placed; -1 never
  bool asleepAtEnd = false;
};

Parked Park(const std::string& name, bool handbrake) {
  EngineOptions options;
  options.frameTime = kStep;
  Engine engine(options);
  BuildFlatGround(-100.0f, 100.0f, -100.0f, 100.0f);
  GameObject* bus = engine.Instantiate(BusPrefab(name), Vector3::Zero(), Quaternion::Identity());
  auto* controller = bus->GetComponent<Torv_CarControllerV3>();
  auto* body = bus->GetComponent<Rigidbody>();
  (handbrake ? controller->handbrakeInput : controller->brakeInput) = 1.0f;
  Parked p;
  Vector3 start;
  const int settle = static_cast<int>(kSettle / kStep);
  const int frames = settle + static_cast<int>(kHold / kStep);
  for (int i = 0; i < frames; ++i) {
    if (i == settle) start = body->position();
    engine.RunFrame();
    if (p.asleepAfter < 0 && body->IsSleeping()) p.asleepAfter = (i + 1) * kStep;
  }
  Vector3 moved = body->position() - start;
  moved.y = 0.0f;
  p.drift = moved.Magnitude();
  p.endSpeed = body->velocity().Magnitude();
  p.asleepAtEnd = body->IsSleeping();
  return p;
}

}  // namespace
}  // namespace wh

int main(int argc, char** argv) {
  std::vector<std::string> buses(argv + 1, argv + argc);
  if (buses.empty()) {
    wh::Engine engine;
    buses = wh::BusPrefabNames();
  }
  fmt::print("{:<10} {:<10} {:>12} {:>14} {:>14} {:>8}\n", "bus", "held by", "drift 60 s",
             "speed at end", "asleep after", "at end");
  for (const std::string& name : buses) {
    for (bool handbrake : {false, true}) {
      const wh::Parked p = wh::Park(name, handbrake);
      fmt::print("{:<10} {:<10} {:>9.2f} mm {:>9.2f} mm/s {:>14} {:>8}\n", name,
                 handbrake ? "handbrake" : "brake", p.drift * 1000.0, p.endSpeed * 1000.0,
                 p.asleepAfter < 0 ? std::string("never") : fmt::format("{:.2f} s", p.asleepAfter),
                 p.asleepAtEnd ? "asleep" : "awake");
    }
  }
  return 0;
}
