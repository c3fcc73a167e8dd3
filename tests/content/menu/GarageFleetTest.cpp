// Every bus of the fleet on the flat test course: its driving figures lie within its bands, and
// the figures the garage's bars show (content/garage.json) match what it measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/menu/GarageFleet.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

// 50 km/h in m/s, about 13.89. It is both the speed to reach and the speed to brake from.
constexpr float kFifty = 50.0f / 3.6f;

EngineOptions Fixed() {
  EngineOptions options;
  // Must equal the 0.02 s that Course::Until adds per frame, or its times, and the rates worked
  // out from them, would be off.
  options.frameTime = 0.02;
  return options;
}

// One bus on flat asphalt, settled on its springs.
struct Course {
  // Declared first, so it exists before the constructor body builds the ground and the bus in it.
  Engine engine{Fixed()};
  GameObject* bus = nullptr;
  Torv_CarControllerV3* car = nullptr;

  explicit Course(const std::string& name) {
    // The bus sets off along z. At no more than 13.89 m/s, 60 s of pulling away and 30 s of
    // braking cover at most about 1250 m, which fits in the 1500 m ahead.
    BuildFlatGround(-200.0f, 200.0f, -200.0f, 1500.0f);
    bus = engine.Instantiate(BusPrefab(name), Vector3::Zero(), Quaternion::Identity());
    car = bus->GetComponent<Torv_CarControllerV3>();
    engine.RunFor(2.0);
  }
  // Seconds until `done`, at most `limit`; each frame runs `drive` first.
  double Until(
      double limit, const std::function<bool()>& done, const std::function<void()>& drive = [] {}) {
    // The condition is tested before each frame, so one that already holds gives 0. A timeout
    // gives about the limit and is not reported, but it shows in the figure: never reaching 50
    // km/h yields 13.89 / 60 = 0.23 m/s², under every band.
    double t = 0.0;
    while (t < limit && !done()) {
      drive();
      engine.RunFrame();
      t += 0.02;
    }
    return t;
  }
  // Sets the throttle for the present speed only, so it has to be called every frame. Aiming for 2
  // m/s, it gives full throttle up to 0.4 m/s, 0.2 at 2 m/s and none from 2.4 m/s; it never
  // brakes.
  void Hold(float speed) {
    car->throttleInput = std::clamp((speed - car->speed()) * 0.5f + 0.2f, 0.0f, 1.0f);
  }
};

struct Measured {
  // Mean rates in m/s² and a diameter in metres. The circle starts at 0 because it is built up as
  // a maximum.
  float acceleration = 0, brakeDeceleration = 0, turningCircle = 0;
};

// Each manoeuvre gets a Course of its own in its own block, so the turning run starts from a
// settled bus at the origin and not from wherever braking ended.
Measured Measure(const std::string& name) {
  Measured m;
  {
    Course c(name);
    c.car->throttleInput = 1.0f;
    m.acceleration =
        kFifty / static_cast<float>(c.Until(60, [&] { return c.car->speed() >= kFifty; }));
    c.car->throttleInput = 0.0f;
    // Braking follows straight on from the run up to speed, which is why the same 50 km/h is
    // divided by the stopping time.
    c.car->brakeInput = 1.0f;
    m.brakeDeceleration =
        kFifty / static_cast<float>(c.Until(30, [&] { return c.car->speed() <= 0.05f; }));
  }
  {
    // Full lock at walking pace: the widest span of the outer front wheel's path.
    Course c(name);
    c.car->steerInput = 1.0f;
    // The condition is never true, so this always runs the full 8 s. It lets speed and steering
    // steady before the path is recorded.
    c.Until(
        8, [] { return false; }, [&] { c.Hold(2.0f); });
    Transform* outer = nullptr;
    for (auto& wd : c.car->m_wheelData)
      if (wd.wheel.steer && c.bus->transform->InverseTransformPoint(wd.transform->Position()).x < 0)
        outer = wd.transform;
    std::vector<Vector3> path;
    c.Until(
        40, [] { return false; },
        [&] {
          c.Hold(2.0f);
          Vector3 p = outer->Position();
          // Height is dropped so that suspension movement does not add to the span.
          p.y = 0;
          path.push_back(p);
        });
    // The largest gap between two points of a circle is its diameter. At 2 m/s, 40 s covers about
    // 80 m, well over half way round a 31 m circle (49 m). Taking every fifth of some 2000 points
    // leaves about 80,000 pairs instead of two million.
    for (size_t i = 0; i < path.size(); i += 5)
      for (size_t j = i; j < path.size(); j += 5)
        m.turningCircle = std::max(m.turningCircle, Vector3::Distance(path[i], path[j]));
  }
  return m;
}

struct Band {
  const char* bus;
  float accelMin, accelMax;  // m/s^2, mean 0-50 km/h
  // Diameter in metres, as traced by the outer front wheel.
  float circleMin, circleMax;
};

// Loose bands of a real bus of each kind: the small ones pull away quicker and turn tighter,
// the long ones are the slowest to respond.
constexpr Band kBands[] = {
    {"CityBus", 1.8f, 2.6f, 18.0f, 24.0f},   {"Coach", 1.7f, 2.5f, 21.0f, 27.0f},
    {"MidiBus", 2.4f, 3.2f, 14.0f, 19.0f},   {"LongCityBus", 1.6f, 2.3f, 25.0f, 31.0f},
    {"SchoolBus", 1.8f, 2.6f, 17.0f, 23.0f}, {"ElectricShuttle", 2.6f, 3.6f, 11.0f, 17.0f},
};

class GarageFleetTest : public ::testing::TestWithParam<Band> {};

TEST_P(GarageFleetTest, DrivesWithinItsBandsAndTheGarageShowsItsMeasuredFigures) {
  Log::SetConsoleEnabled(false);
  const Band& band = GetParam();
  const Measured m = Measure(band.bus);
  EXPECT_GE(m.acceleration, band.accelMin);
  EXPECT_LE(m.acceleration, band.accelMax);
  EXPECT_GE(m.turningCircle, band.circleMin);
  EXPECT_LE(m.turningCircle, band.circleMax);
  EXPECT_GE(m.brakeDeceleration, 3.0f);
  EXPECT_LE(m.brakeDeceleration, 6.0f);

  Engine engine;
  const std::vector<GarageBusFigures> shown = LoadGarageFigures({band.bus});
  ASSERT_EQ(shown.size(), 1u);
  // The tolerance is relative to the measured value: a measured circle of 20 m accepts a shown
  // figure from 19 to 21 m. Changing how a bus drives by more than that means updating its garage
  // figures too.
  EXPECT_NEAR(shown[0].acceleration, m.acceleration, 0.05f * m.acceleration);
  EXPECT_NEAR(shown[0].brakeDeceleration, m.brakeDeceleration, 0.05f * m.brakeDeceleration);
  EXPECT_NEAR(shown[0].turningCircle, m.turningCircle, 0.05f * m.turningCircle);
  Log::SetConsoleEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(EveryBus, GarageFleetTest, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.bus); });

TEST(GarageFleetContentTest, EveryBusHasABandAndGarageFigures) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const std::vector<std::string> buses = BusPrefabNames();
  // Equal counts, together with the search below, also catch a band left behind for a bus that has
  // gone, as long as no name is repeated.
  EXPECT_EQ(buses.size(), std::size(kBands));
  for (const std::string& bus : buses)
    EXPECT_TRUE(std::any_of(std::begin(kBands), std::end(kBands), [&](const Band& b) {
      return bus == b.bus;
    })) << bus;
  Log::SetConsoleEnabled(true);
}

TEST(GarageFleetContentTest, BarsPlaceTheFiguresOnFixedScales) {
  struct Case {
    GarageBusFigures figures;
    VehicleManager::VehicleSpecs specs;
  };
  // The first two rows fix each scale if it is linear. For the turning circle, 22 m gives 50 and
  // 12 m gives 100, so 32 m gives 0 and a tighter circle scores higher. The last row lies outside
  // the scales and must be held at 0 or 100.
  const Case cases[] = {
      {{"Mid", 0, 4.5f, 22.0f, 2.25f}, {50, 50, 50}},
      {{"Ends", 0, 7.0f, 12.0f, 1.0f}, {100, 100, 0}},
      {{"Beyond", 0, 9.0f, 40.0f, 5.0f}, {100, 0, 100}},
  };
  for (const Case& c : cases) {
    const VehicleManager::VehicleSpecs s = SpecsFrom(c.figures);
    EXPECT_NEAR(s.Brake, c.specs.Brake, 1e-3f) << c.figures.name;
    EXPECT_NEAR(s.Steering, c.specs.Steering, 1e-3f) << c.figures.name;
    EXPECT_NEAR(s.Power, c.specs.Power, 1e-3f) << c.figures.name;
  }
}

}  // namespace
}  // namespace wh
