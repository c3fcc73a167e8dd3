// Traffic on wide roads, one-lane roads and a roundabout: changing lanes to pass and to reach
// the exit, overtaking a standing car or the bus where the oncoming lane is clear, a bus in a
// bay left be, and a minute of such traffic without a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {
namespace {

constexpr float kDt = 0.02f;

// A straight road 3 km long running north, `lanes` each way, and a short one on beyond it.
RoadNetwork Straight(int lanes) {
  RoadNetwork n;
  RoadSpec spec;
  spec.name = "Long";
  spec.from = n.AddJunction("A", {0, 0, 0});
  spec.to = n.AddJunction("B", {0, 0, 3000});
  spec.lanes = lanes;
  spec.speedLimit = 14.0f;
  n.AddRoad(spec);
  spec.name = "On";
  spec.from = spec.to;
  spec.to = n.AddJunction("C", {0, 0, 3100});
  n.AddRoad(spec);
  n.Finish();
  return n;
}

TrafficSettings Quiet() {
  TrafficSettings settings;
  settings.targetCount = 0;
  settings.hitWaitSeconds = 1e6f;  // a struck car stands for good
  return settings;
}

TEST(TrafficLanesTest, PassesASlowCarWhenTheLaneBesideIsFree) {
  for (bool besideTaken : {false, true}) {
    SCOPED_TRACE(besideTaken ? "a car alongside the slow one" : "the left lane free");
    RoadNetwork n = Straight(2);
    const int left = n.Roads()[0].forward[0], kerb = n.Roads()[0].forward[1];
    TrafficSimulation sim(n, Quiet(), 4);
    const int slow = sim.SpawnAt(kerb, 300.0f, 0, false);
    // Beside the car, keeping pace with it.
    const int beside = besideTaken ? sim.SpawnAt(left, 245.0f, 0, false) : -1;
    const int car = sim.SpawnAt(kerb, 250.0f, 0, false);
    const int trailing = sim.SpawnAt(kerb, 238.0f, 0, false);  // close behind, as fast
    ASSERT_TRUE(slow >= 0 && car >= 0 && trailing >= 0 && (beside >= 0) == besideTaken);
    sim.SetSpeed(car, 12.0f);
    sim.SetSpeed(trailing, 12.0f);
    bool signalledLeft = false;
    int overlaps = 0;
    for (int step = 0; step < 30 / kDt; ++step) {
      sim.SetSpeed(slow, 4.0f);
      if (beside >= 0) sim.SetSpeed(beside, sim.Car(car).speed);
      sim.Drive(kDt);
      overlaps += sim.CountOverlaps();
      signalledLeft |= sim.Car(car).lateral != 0.0f && sim.Car(car).indicator == -1;
    }
    EXPECT_EQ(overlaps, 0);
    const TrafficCar& c = sim.Car(car);
    if (besideTaken) {
      EXPECT_EQ(c.lane, kerb);
      EXPECT_LT(c.position.z, sim.Car(slow).position.z);
      EXPECT_NEAR(c.speed, 4.0f, 0.5f);
    } else {
      EXPECT_TRUE(signalledLeft);
      EXPECT_EQ(c.lane, left);
      EXPECT_EQ(c.lateral, 0.0f);  // settled in its new lane
      EXPECT_GT(c.position.z, sim.Car(slow).position.z + 20.0f);
    }
  }
}

// A crossing of two-lane roads; a car in the left lane heading west to east.
TEST(TrafficLanesTest, GetsIntoTheLaneItsTurnLeavesFromOrTakesAnotherWay) {
  RoadNetwork n;
  const int x = n.AddJunction("X", {0, 0, 0}, 14.0f);
  const char* names[] = {"West", "East", "North", "South"};
  const Vector3 ends[] = {{-200, 0, 0}, {200, 0, 0}, {0, 0, 200}, {0, 0, -200}};
  for (int k = 0; k < 4; ++k) {
    RoadSpec spec;
    spec.name = names[k];
    spec.from = k == 0 ? n.AddJunction("W", ends[k]) : x;
    spec.to = k == 0 ? x : n.AddJunction(names[k], ends[k]);
    spec.lanes = 2;
    n.AddRoad(spec);
  }
  n.Finish();
  const RoadInfo& west = n.Roads()[0];
  const int left = west.forward[0], kerb = west.forward[1];
  int rightTurn = kNoLane;  // into the road south, from the kerb lane only
  for (int c : n.Lane(kerb).next) {
    if (n.Lane(n.Lane(c).next[0]).road == "South") rightTurn = c;
  }
  ASSERT_NE(rightTurn, kNoLane);
  struct Case {
    float start;    // metres from the stop line
    bool getsOver;  // room enough to change lanes for the turn
  };
  for (const Case& c : {Case{150.0f, true}, Case{14.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.start << " m short of the line");
    TrafficSimulation sim(n, Quiet(), 9);
    const int car = sim.SpawnAt(left, n.Lane(left).Length() - c.start, 0, false);
    ASSERT_GE(car, 0);
    sim.SetSpeed(car, 10.0f);
    sim.SteerInto(car, rightTurn);
    int crossedBy = kNoLane;
    for (int step = 0; step < 40 / kDt && crossedBy == kNoLane; ++step) {
      sim.Drive(kDt);
      if (n.Lane(sim.Car(car).lane).IsConnector()) crossedBy = sim.Car(car).lane;
    }
    ASSERT_NE(crossedBy, kNoLane);
    if (c.getsOver) {
      EXPECT_EQ(crossedBy, rightTurn);
    } else {
      EXPECT_EQ(n.Lane(crossedBy).source, left);  // no jump across lanes at the line
    }
  }
}

// A one-lane road each way; a car comes up behind a car standing in its lane.
TEST(TrafficLanesTest, OvertakesAStandingCarOnlyWhereTheOncomingLaneIsClear) {
  struct Case {
    const char* name;
    float oncomingAt;  // where an oncoming car starts, along our lane; 0 for none
    float standingAt;  // the standing car's front, metres short of the lane's end
    bool passes;
  };
  const Case cases[] = {{"oncoming lane clear", 0.0f, 2500.0f, true},
                        {"a car coming the other way", 700.0f, 2500.0f, true},
                        {"standing at the lane's end", 0.0f, 3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadNetwork n = Straight(1);
    const int north = n.Roads()[0].forward[0], south = n.Roads()[0].backward[0];
    TrafficSimulation sim(n, Quiet(), 2);
    const float length = n.Lane(north).Length();
    const int standing = sim.SpawnAt(north, length - c.standingAt, 0, false);
    const int car = sim.SpawnAt(north, length - c.standingAt - 60.0f, 0, false);
    const int oncoming =
        c.oncomingAt > 0 ? sim.SpawnAt(south, length - c.oncomingAt, 0, false) : -1;
    ASSERT_TRUE(standing >= 0 && car >= 0);
    sim.ReportHit(standing);
    sim.SetSpeed(car, 10.0f);
    bool out = false, metHeadOn = false;
    int overlaps = 0;
    for (int step = 0; step < 40 / kDt; ++step) {
      if (oncoming >= 0) sim.SetSpeed(oncoming, std::max(sim.Car(oncoming).speed, 8.0f));
      sim.Drive(kDt);
      overlaps += sim.CountOverlaps();
      const TrafficCar& me = sim.Car(car);
      if (me.lateral < -0.5f && !out) {
        out = true;
        // It pulls out only once the oncoming car has gone by.
        metHeadOn = oncoming >= 0 && sim.Car(oncoming).position.z > me.position.z;
      }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_FALSE(metHeadOn);
    const TrafficCar& me = sim.Car(car);
    if (c.passes) {
      EXPECT_TRUE(out);
      EXPECT_GT(me.position.z, sim.Car(standing).position.z + 10.0f);
      EXPECT_EQ(me.lateral, 0.0f);  // back in its own lane
      EXPECT_FALSE(me.overtaking);
    } else {
      EXPECT_FALSE(out);
      EXPECT_LT(me.speed, 0.05f);
      EXPECT_EQ(me.state, TrafficCarState::Queuing);
    }
  }
}

// The bus stands at a stop: in the lane a car waits behind it and then overtakes; in the bay
// beside the lane the car drives on by.
TEST(TrafficLanesTest, WaitsForAndPassesTheStandingBusUnlessItStandsInTheBay) {
  for (bool inBay : {false, true}) {
    SCOPED_TRACE(inBay ? "in the bay" : "in the lane");
    RoadNetwork n = Straight(1);
    const int north = n.Roads()[0].forward[0];
    n.MutableLane(north).bays.push_back({480.0f, 500.0f});
    TrafficSimulation sim(n, Quiet(), 6);
    const Vector3 bus = n.Lane(north).PointAt(490.0f) + Vector3{inBay ? 3.5f : 0.0f, 0, 0};
    const float busRear = bus.z - 6.0f, busFront = bus.z + 6.0f;
    const int car = sim.SpawnAt(north, 400.0f, 0, false);
    sim.SetSpeed(car, 12.0f);
    float slowest = 1e9f, standing = 0.0f;
    bool hitBus = false;
    for (int step = 0; step < 40 / kDt; ++step) {
      sim.SetObstacle(bus, {0, 0, 1}, 12.0f, 2.55f, 0.0f);
      EXPECT_TRUE(sim.ObstacleOnRoad());
      sim.Drive(kDt);
      const TrafficCar& c = sim.Car(car);
      slowest = std::min(slowest, c.speed);
      standing += c.speed < 0.05f ? kDt : 0.0f;
      // Alongside the bus the car's body must be clear of it.
      bool alongside = c.position.z + 2.1f > busRear && c.position.z - 2.1f < busFront;
      hitBus |= alongside && std::fabs(c.position.x - bus.x) < 0.5f * (1.8f + 2.55f);
    }
    const TrafficCar& c = sim.Car(car);
    EXPECT_FALSE(hitBus);
    EXPECT_GT(c.position.z, busFront + 10.0f);
    EXPECT_EQ(c.lateral, 0.0f);
    if (inBay) {
      EXPECT_GT(slowest, 10.0f);
    } else {
      EXPECT_GT(standing, 1.0f);  // waited behind it first
    }
  }
}

// A crossing of one-lane roads, the approach from the west.
RoadNetwork Crossing() {
  RoadNetwork n;
  const int x = n.AddJunction("X", {0, 0, 0});
  n.AddRoad("West", n.AddJunction("W", {-150, 0, 0}), x, {}, 3.5f, 12.0f);
  n.AddRoad("East", x, n.AddJunction("E", {150, 0, 0}), {}, 3.5f, 12.0f);
  n.AddRoad("South", x, n.AddJunction("S", {0, 0, -150}), {}, 3.5f, 12.0f);
  n.Finish();
  return n;
}

int WayTo(const RoadNetwork& n, int lane, const std::string& road) {
  for (int c : n.Lane(lane).next) {
    if (n.Lane(n.Lane(c).next[0]).road == road) return c;
  }
  return kNoLane;
}

// Two ways on from one lane start side by side: a car turning right waits behind one that
// stopped just into the way straight on, rather than drive through it.
TEST(TrafficLanesTest, WaitsBehindACarStoppedWhereTwoWaysOnStillShareTheRoad) {
  const RoadNetwork n = Crossing();
  const int west = n.Roads()[0].forward[0];
  TrafficSimulation sim(n, Quiet(), 8);
  const int first = sim.SpawnAt(west, n.Lane(west).Length() - 2.0f, 0, false);
  const int second = sim.SpawnAt(west, n.Lane(west).Length() - 15.0f, 0, false);
  ASSERT_TRUE(first >= 0 && second >= 0);
  sim.SteerInto(first, WayTo(n, west, "East"));
  sim.SteerInto(second, WayTo(n, west, "South"));
  sim.SetSpeed(first, 3.0f);
  int overlaps = 0;
  for (int step = 0; step < 15 / kDt; ++step) {
    if (n.Lane(sim.Car(first).lane).IsConnector() && sim.Car(first).s > 5.0f &&
        sim.Car(first).state != TrafficCarState::Hit) {
      sim.ReportHit(first);
    }
    sim.Drive(kDt);
    overlaps += sim.CountOverlaps();
  }
  EXPECT_EQ(sim.Car(first).state, TrafficCarState::Hit);
  EXPECT_EQ(overlaps, 0);
  EXPECT_LT(sim.Car(second).speed, 0.05f);
}

// The bus standing just past a junction: a car waits at the stop line, not in the junction.
TEST(TrafficLanesTest, WaitsShortOfTheJunctionWhenTheBusStandsJustBeyondIt) {
  const RoadNetwork n = Crossing();
  const int west = n.Roads()[0].forward[0], east = n.Roads()[1].forward[0];
  TrafficSimulation sim(n, Quiet(), 8);
  const Vector3 bus = n.Lane(east).PointAt(6.5f);
  const int car = sim.SpawnAt(west, 60.0f, 0, false);
  sim.SteerInto(car, WayTo(n, west, "East"));
  sim.SetSpeed(car, 10.0f);
  for (int step = 0; step < 20 / kDt; ++step) {
    sim.SetObstacle(bus, {1, 0, 0}, 12.0f, 2.55f, 0.0f);
    sim.Drive(kDt);
  }
  EXPECT_EQ(sim.Car(car).lane, west);
  EXPECT_LT(sim.Car(car).speed, 0.05f);
  EXPECT_GT(sim.Car(car).s, n.Lane(west).Length() - 4.0f);
}

// Far from the player and out of view a car moves every fourth step, over the time since it
// last moved, so it goes as far as one moving every step; near the player or in view it moves
// every step.
TEST(TrafficLanesTest, FarCarsOutOfViewMoveEveryFewStepsAndKeepTheirPace) {
  struct Case {
    const char* name;
    Vector3 player;
    bool cameraOnIt;
    int moves;  // of 100 steps
  };
  const Case cases[] = {{"near the player", {0, 0, 300}, false, 100},
                        {"far and out of view", {0, 0, 2900}, false, 25},
                        {"far but in view", {0, 0, 2900}, true, 100}};
  RoadNetwork n = Straight(1);
  const int north = n.Roads()[0].forward[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float travelled[2] = {0.0f, 0.0f};
    int moves = 0;
    for (int slow = 0; slow < 2; ++slow) {
      TrafficSettings settings = Quiet();
      settings.slowStepDistance = slow ? 120.0f : 1e9f;
      settings.slowStepEvery = 4;
      TrafficSimulation sim(n, settings, 3);
      sim.SetPlayer(c.player);
      if (c.cameraOnIt) sim.SetCamera({0, 2, 200}, {0, 0, 1});
      const int car = sim.SpawnAt(north, 300.0f, 0, false);
      sim.SetSpeed(car, 10.0f);
      for (int step = 0; step < 20; ++step) sim.Drive(kDt);  // past its first thought
      const float from = sim.Car(car).s;
      for (int step = 0; step < 100; ++step) {
        sim.Drive(kDt);
        if (slow) moves += sim.Moved(car);
      }
      travelled[slow] = sim.Car(car).s - from;
    }
    EXPECT_EQ(moves, c.moves);
    EXPECT_NEAR(travelled[1], travelled[0], 0.05f * travelled[0]);
  }
}

// Two-lane avenues crossing at a junction, and a roundabout of one-way roads to the east of it
// with roads in that give way on entry.
nlohmann::json WideMap() {
  return nlohmann::json::parse(R"({
    "junctions": [ {"name": "X", "x": 0, "z": 0, "radius": 14},
                   {"name": "W", "x": -200, "z": 0}, {"name": "N", "x": 0, "z": 200},
                   {"name": "S", "x": 0, "z": -200},
                   {"name": "RW", "x": 180, "z": 0, "radius": 5},
                   {"name": "RN", "x": 200, "z": 20, "radius": 5},
                   {"name": "RE", "x": 220, "z": 0, "radius": 5},
                   {"name": "RS", "x": 200, "z": -20, "radius": 5},
                   {"name": "FE", "x": 360, "z": 0}, {"name": "FN", "x": 200, "z": 200},
                   {"name": "FS", "x": 200, "z": -200} ],
    "roads": [ {"name": "West", "from": "W", "to": "X", "lanes": 2},
               {"name": "North", "from": "X", "to": "N", "lanes": 2},
               {"name": "South", "from": "X", "to": "S", "lanes": 2},
               {"name": "East", "from": "X", "to": "RW", "lanes": 2, "giveWay": "to"},
               {"name": "Ring1", "from": "RE", "to": "RN", "oneway": true, "via": [[214, 14]]},
               {"name": "Ring2", "from": "RN", "to": "RW", "oneway": true, "via": [[186, 14]]},
               {"name": "Ring3", "from": "RW", "to": "RS", "oneway": true, "via": [[186, -14]]},
               {"name": "Ring4", "from": "RS", "to": "RE", "oneway": true, "via": [[214, -14]]},
               {"name": "InE", "from": "FE", "to": "RE", "giveWay": "to"},
               {"name": "InN", "from": "FN", "to": "RN", "giveWay": "to"},
               {"name": "InS", "from": "FS", "to": "RS", "giveWay": "to"},
               {"name": "Loop1", "from": "W", "to": "N", "via": [[-200, 200]]},
               {"name": "Loop2", "from": "S", "to": "FS", "lanes": 2},
               {"name": "Loop3", "from": "N", "to": "FN"}, {"name": "Loop4", "from": "FE", "to": "FN",
               "via": [[360, 200]]} ]
  })");
}

TEST(TrafficLanesTest, AMinuteOnWideRoadsAndARoundaboutHasNoCrash) {
  RoadMapResult map = RoadMapLoader::Load(WideMap(), "wide");
  ASSERT_TRUE(map.problems.empty()) << map.problems[0];
  const RoadNetwork& n = map.network;
  TrafficSettings settings;
  settings.spawnMinDistance = 0.0f;
  settings.targetCount = 40;
  TrafficSimulation sim(n, settings, 17);
  sim.SetPlayer({100, 0, 0});
  int crashSteps = 0, changing = 0, onRing = 0;
  float driven = 0.0f;
  for (int step = 0; step < 60 / kDt; ++step) {
    sim.Step(kDt);
    crashSteps += sim.CountOverlaps() > 0;
    for (const TrafficCar& c : sim.Cars()) {
      if (!c.active) continue;
      driven += c.speed * kDt;
      changing += c.changeFrom != kNoLane;
      onRing += n.Lane(c.lane).road.rfind("Ring", 0) == 0;
    }
  }
  EXPECT_EQ(crashSteps, 0);
  EXPECT_GT(changing, 0);
  EXPECT_GT(onRing, 0);
  EXPECT_GT(driven, 40 * 60 * 3.0f);  // moving, not jammed: 3 m/s on average at least
}

}  // namespace
}  // namespace wh
