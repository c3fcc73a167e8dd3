// The traffic simulation without the engine: following, lights, giving way, the spawn ring and
// a minute of city traffic without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {
namespace {

constexpr float kDt = 0.02f;

RoadNetwork StraightRoad(float speed) {
  RoadNetwork n;
  int a = n.AddJunction("A", {0, 0, 0});
  int b = n.AddJunction("B", {0, 0, 3000});
  n.AddRoad("Long", a, b, {}, 3.5f, speed);
  n.Finish();
  return n;
}

int LaneOf(const RoadNetwork& n, const std::string& road, const std::string& to) {
  for (const RoadLane& l : n.Lanes()) {
    if (!l.IsConnector() && l.road == road && n.Junctions()[l.toJunction].name == to) return l.id;
  }
  return kNoLane;
}

int ConnectorTo(const RoadNetwork& n, int from, int to) {
  for (int c : n.Lane(from).next) {
    if (n.Lane(c).next[0] == to) return c;
  }
  return kNoLane;
}

// Whether the footprints of two cars overlap (separating axes of two rectangles).
bool Overlap(const TrafficCar& a, const TrafficCar& b) {
  const TrafficCar* cars[2] = {&a, &b};
  Vector3 d = b.position - a.position;
  for (const TrafficCar* c : cars) {
    Vector3 axes[2] = {c->heading, Vector3{c->heading.z, 0, -c->heading.x}};
    for (const Vector3& axis : axes) {
      auto reach = [&](const TrafficCar& car) {
        Vector3 f = car.heading, r{car.heading.z, 0, -car.heading.x};
        return 0.5f * car.length * std::fabs(Vector3::Dot(f, axis)) +
               0.5f * car.width * std::fabs(Vector3::Dot(r, axis));
      };
      if (std::fabs(Vector3::Dot(d, axis)) > reach(a) + reach(b)) return false;
    }
  }
  return true;
}

TEST(TrafficSimulationTest, FollowingKeepsAGapAndBrakesWithinReason) {
  struct Case {
    float followerSpeed, gap, leaderSpeed;  // leaderSpeed < 0: the leader stands still
  };
  const Case cases[] = {{14, 40, -1}, {14, 20, -1}, {8, 6, -1}, {0, 3, -1},
                        {14, 10, 6},  {5, 60, 9},   {12, 8, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.followerSpeed << " m/s, " << c.gap << " m, leader " << c.leaderSpeed);
    RoadNetwork road = StraightRoad(14.0f);
    TrafficSettings settings;
    settings.hitWaitSeconds = 1e6f;
    settings.overtakeAfterSeconds = 1e6f;  // following only: no way round the standing leader
    TrafficSimulation sim(road, settings, 1);
    int follower = sim.SpawnAt(0, 100.0f, 0, false);
    int leader = sim.SpawnAt(0, 100.0f + c.gap + sim.Car(follower).length, 0, false);
    ASSERT_GE(leader, 0);
    sim.SetSpeed(follower, c.followerSpeed);
    if (c.leaderSpeed < 0) {
      sim.ReportHit(leader);
    } else {
      sim.SetSpeed(leader, c.leaderSpeed);
    }
    float minGap = 1e9f, worstBraking = 0.0f;
    for (int step = 0; step < 40 / kDt; ++step) {
      float before = sim.Car(follower).speed;
      if (c.leaderSpeed >= 0) sim.SetSpeed(leader, c.leaderSpeed);  // a steady leader
      sim.Drive(kDt);
      const TrafficCar& f = sim.Car(follower);
      const TrafficCar& l = sim.Car(leader);
      minGap = std::min(minGap, l.s - l.length - f.s);
      worstBraking = std::max(worstBraking, (before - f.speed) / kDt);
    }
    const TrafficCar& f = sim.Car(follower);
    const TrafficCar& l = sim.Car(leader);
    EXPECT_GT(minGap, 1.0f);
    EXPECT_LE(worstBraking, settings.maxDeceleration + 0.01f);  // no stop by the safety clamp
    float gap = l.s - l.length - f.s;
    if (c.leaderSpeed < 0) {
      EXPECT_NEAR(f.speed, 0.0f, 0.05f);
      EXPECT_NEAR(gap, settings.standstillGap, 1.0f);
      EXPECT_EQ(f.state, TrafficCarState::Queuing);
    } else {
      EXPECT_NEAR(f.speed, c.leaderSpeed, 0.3f);
      EXPECT_GT(gap, settings.standstillGap + c.leaderSpeed * settings.timeHeadway * 0.8f);
    }
  }
}

TEST(TrafficSimulationTest, StopsAtRedAndGoesOnGreen) {
  RoadMapResult map = RoadMapLoader::LoadContent("grid");
  RoadNetwork& n = map.network;
  int street = LaneOf(n, "Street1-0", "J11");
  int onward = LaneOf(n, "Street1-1", "J12");
  ASSERT_NE(street, kNoLane);
  TrafficSimulation sim(n, TrafficSettings{}, 3);
  int car = sim.SpawnAt(street, 20.0f, 0, false);
  ASSERT_GE(car, 0);
  sim.SteerInto(car, ConnectorTo(n, street, onward));
  sim.SetSpeed(car, 11.0f);
  for (int step = 0; step < 10 / kDt; ++step) sim.Drive(kDt);  // phase 0: the avenue's green
  EXPECT_EQ(sim.Car(car).lane, street);
  EXPECT_EQ(sim.Car(car).state, TrafficCarState::StoppedAtLight);
  EXPECT_LT(sim.Car(car).speed, 0.05f);
  EXPECT_GT(sim.Car(car).s, n.Lane(street).Length() - 3.0f);
  EXPECT_LE(sim.Car(car).s, n.Lane(street).Length());
  bool crossedOnRed = false, crossed = false;
  for (int step = 0; step < 20 / kDt && !crossed; ++step) {
    n.AdvanceSignals(kDt);
    sim.Drive(kDt);
    bool green = n.LightAtEnd(street) == SignalLight::Green;
    if (sim.Car(car).lane != street) {
      crossed = true;
      crossedOnRed = !green;
    }
  }
  EXPECT_TRUE(crossed);
  EXPECT_FALSE(crossedOnRed);
}

// A car does not enter a junction whose way out is blocked by a standing car, and goes once it
// has moved off.
TEST(TrafficSimulationTest, WaitsShortOfAJunctionUntilItsExitHasRoom) {
  RoadNetwork n;
  int a = n.AddJunction("A", {0, 0, 0}), b = n.AddJunction("B", {0, 0, 100});
  int c = n.AddJunction("C", {0, 0, 300});
  n.AddRoad("In", a, b, {}, 3.5f, 10);
  n.AddRoad("Out", b, c, {}, 3.5f, 10);
  n.Finish();
  const int in = LaneOf(n, "In", "B"), out = LaneOf(n, "Out", "C");
  TrafficSettings settings;
  settings.targetCount = 0;
  TrafficSimulation sim(n, settings, 3);
  const int blocker = sim.SpawnAt(out, TrafficCarSize{}.length + 1.0f, 0, false);
  const int car = sim.SpawnAt(in, 40.0f, 0, false);
  ASSERT_TRUE(blocker >= 0 && car >= 0);
  sim.SetSpeed(car, 8.0f);
  for (int step = 0; step < 15 / kDt; ++step) {
    sim.SetSpeed(blocker, 0.0f);
    sim.Drive(kDt);
  }
  EXPECT_EQ(sim.Car(car).lane, in);
  EXPECT_LT(sim.Car(car).speed, 0.05f);
  for (int step = 0; step < 15 / kDt && sim.Car(car).lane == in; ++step) sim.Drive(kDt);
  EXPECT_NE(sim.Car(car).lane, in);
}

TEST(TrafficSimulationTest, GivesWayToAPriorityCarOnACrossingPath) {
  for (bool priorityCar : {true, false}) {
    SCOPED_TRACE(priorityCar ? "with a car on the avenue" : "with the avenue empty");
    RoadMapResult map = RoadMapLoader::LoadContent("grid");
    RoadNetwork& n = map.network;
    n.SetSignalsRunning(false);  // lights out: the street gives way
    int street = LaneOf(n, "Street1-0", "J11");
    int avenue = LaneOf(n, "Avenue1-0", "J11");
    TrafficSimulation sim(n, TrafficSettings{}, 5);
    int minor = sim.SpawnAt(street, n.Lane(street).Length() - 4.0f, 0, false);
    sim.SteerInto(minor, ConnectorTo(n, street, LaneOf(n, "Street1-1", "J12")));
    int major = -1;
    if (priorityCar) {
      major = sim.SpawnAt(avenue, n.Lane(avenue).Length() - 40.0f, 0, false);
      sim.SteerInto(major, ConnectorTo(n, avenue, LaneOf(n, "Avenue1-1", "J21")));
      sim.SetSpeed(major, 12.0f);
    }
    float enteredAt = -1.0f;
    bool majorClearWhenEntered = true;
    for (int step = 0; step < 15 / kDt && enteredAt < 0; ++step) {
      sim.Drive(kDt);
      if (sim.Car(minor).lane != street) {
        enteredAt = step * kDt;
        if (major >= 0)
          majorClearWhenEntered =
              !n.Lane(sim.Car(major).lane).IsConnector() && sim.Car(major).lane != avenue;
      }
    }
    ASSERT_GE(enteredAt, 0.0f);
    EXPECT_TRUE(majorClearWhenEntered);
    if (priorityCar) {
      EXPECT_GT(enteredAt, 3.0f);
    } else {
      EXPECT_LT(enteredAt, 3.0f);
    }
  }
}

TEST(TrafficSimulationTest, SpawnsOnlyOutOfViewOnFreeRoad) {
  RoadMapResult map = RoadMapLoader::LoadContent("grid");
  TrafficSettings settings;
  settings.spawnMinDistance = 40.0f;
  settings.spawnMaxDistance = 200.0f;
  TrafficSimulation sim(map.network, settings, 11);
  Vector3 player{0, 0, 0}, bus{-90, 0, 45};
  sim.SetPlayer(player);
  sim.SetCamera(player, Vector3{0, 0, 1});
  int refused = 0;
  sim.SetSpaceCheck([&](const Vector3& centre, const Vector3&, float, float) {
    bool free = Vector3::Distance(centre, bus) > 15.0f;
    refused += !free;
    return free;
  });
  for (int i = 0; i < 400; ++i) sim.Populate();
  EXPECT_EQ(sim.ActiveCount(), 30);
  EXPECT_GT(refused, 0);
  const auto& cars = sim.Cars();
  for (size_t i = 0; i < cars.size(); ++i) {
    if (!cars[i].active) continue;
    Vector3 seen = (cars[i].position - player).Normalized();  // the camera looks along +z
    EXPECT_LE(seen.z, settings.viewHalfAngleCos);
    EXPECT_GE(Vector3::Distance(cars[i].position, player), 35.0f);
    EXPECT_GT(Vector3::Distance(cars[i].position, bus), 15.0f);
    for (size_t j = i + 1; j < cars.size(); ++j) {
      if (cars[j].active) {
        EXPECT_FALSE(Overlap(cars[i], cars[j])) << i << " and " << j;
      }
    }
  }
  // A taken place is refused.
  const TrafficCar& some =
      *std::find_if(cars.begin(), cars.end(), [](auto& c) { return c.active; });
  EXPECT_EQ(sim.SpawnAt(some.lane, some.s, 0, false), -1);
  // Lowering the count removes cars out of view.
  sim.SetTargetCount(10);
  sim.Populate();
  EXPECT_EQ(sim.ActiveCount(), 10);
}

// Two roads crossing without a junction (nothing keeps their cars apart) and a third far off,
// one car on each. The far car lies between the crossing two in x, so a sweep along
// x must step past it to find their overlap.
TEST(TrafficSimulationTest, OverlapsAreCountedOncePerTouchingPair) {
  auto build = [](float crossX, float farX) {
    RoadNetwork n;
    n.AddRoad("EW", n.AddJunction("W", {-60, 0, 0}), n.AddJunction("E", {60, 0, 0}), {}, 3.5f, 10);
    n.AddRoad("SN", n.AddJunction("S", {crossX, 0, -60}), n.AddJunction("N", {crossX, 0, 60}), {},
              3.5f, 10);
    n.AddRoad("Far", n.AddJunction("F0", {farX, 0, 200}), n.AddJunction("F1", {farX, 0, 320}), {},
              3.5f, 10);
    n.Finish();
    return n;
  };
  // Where a northbound lane lies beside its road's centre line.
  const RoadNetwork probe = build(0, 0);
  const float aside = probe.Lane(LaneOf(probe, "SN", "N")).PointAt(10).x;
  const RoadNetwork n = build(1.0f - aside, -aside);
  TrafficSettings settings;
  settings.targetCount = 0;
  TrafficSimulation sim(n, settings, 3);
  const float half = 0.5f * TrafficCarSize{}.length;
  const int eastLane = LaneOf(n, "EW", "E"), northLane = LaneOf(n, "SN", "N");
  // The eastbound car waits with its centre at x -1; the northbound one drives into it.
  const int east = sim.SpawnAt(eastLane, half - 1.0f - n.Lane(eastLane).PointAt(0).x, 0, false);
  // The far car takes the slot between them, so a sweep in slot order would miss the pair.
  const int far = sim.SpawnAt(LaneOf(n, "Far", "F1"), 60, 0, false);
  const int north = sim.SpawnAt(northLane, half - 8.0f - n.Lane(northLane).PointAt(0).z, 0, false);
  ASSERT_TRUE(east >= 0 && north >= 0 && far >= 0);
  EXPECT_EQ(sim.CountOverlaps(), 0);
  sim.SetSpeed(north, 8.0f);
  for (int step = 0; step < 100 && !Overlap(sim.Car(east), sim.Car(north)); ++step) {
    sim.SetSpeed(east, 0.0f);
    sim.Drive(kDt);
  }
  ASSERT_TRUE(Overlap(sim.Car(east), sim.Car(north)));
  ASSERT_LT(sim.Car(east).position.x, sim.Car(far).position.x);
  ASSERT_LT(sim.Car(far).position.x, sim.Car(north).position.x);
  EXPECT_EQ(sim.CountOverlaps(), 1);
  sim.Remove(north);
  EXPECT_EQ(sim.CountOverlaps(), 0);
}

TEST(TrafficSimulationTest, AMinuteOfCityTrafficHasNoCrashAndRepeatsForASeed) {
  RoadMapResult map = RoadMapLoader::LoadContent("grid");
  float fastestInBend = 0.0f;  // speed over the bend's speed, at worst
  int misplaced = 0, changing = 0;
  auto run = [&](uint64_t seed, int& crashes, float& driven) {
    RoadNetwork n = map.network;
    TrafficSettings settings;
    settings.spawnMinDistance = 0.0f;
    TrafficSimulation sim(n, settings, seed);
    sim.SetPlayer({0, 0, 0});
    crashes = 0;
    driven = 0.0f;
    for (int step = 0; step < 60 / kDt; ++step) {
      n.AdvanceSignals(kDt);
      sim.Step(kDt);
      const auto& cars = sim.Cars();
      for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i].active) continue;
        driven += cars[i].speed * kDt;
        const RoadLane& lane = n.Lane(cars[i].lane);
        if (lane.IsConnector())
          fastestInBend = std::max(fastestInBend, cars[i].speed / lane.curveSpeed);
        // The pose sits where the lanes themselves put the front and rear bumpers (but for a
        // car on its way across to another lane or out to overtake).
        const TrafficCar& c = cars[i];
        bool aside = c.lateral != 0.0f || c.lateralTarget != 0.0f;
        changing += aside;
        float rearS = c.s - c.length;
        Vector3 rear = rearS < 0.0f && c.prevLane != kNoLane
                           ? n.Lane(c.prevLane).PointAt(n.Lane(c.prevLane).Length() + rearS)
                           : lane.PointAt(rearS);
        if (!aside) {
          misplaced += Vector3::Distance((lane.PointAt(c.s) + rear) * 0.5f, c.position) > 1e-3f;
        }
        for (size_t j = i + 1; j < cars.size(); ++j) {
          crashes += cars[j].active && Overlap(cars[i], cars[j]);
        }
      }
    }
    std::vector<Vector3> end;
    for (const TrafficCar& c : sim.Cars()) end.push_back(c.position);
    return end;
  };
  int crashes = 0, again = 0;
  float driven = 0, drivenAgain = 0;
  auto first = run(21, crashes, driven);
  auto second = run(21, again, drivenAgain);
  EXPECT_EQ(crashes, 0);
  EXPECT_EQ(misplaced, 0);
  EXPECT_GT(changing, 0);             // the wide roads are used
  EXPECT_LT(fastestInBend, 1.05f);    // slowed for the turns
  EXPECT_GT(fastestInBend, 0.5f);     // and took them at a fair pace
  EXPECT_GT(driven, 30 * 60 * 3.0f);  // moving, not a standstill: 3 m/s on average at least
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]);
}

}  // namespace
}  // namespace wh
