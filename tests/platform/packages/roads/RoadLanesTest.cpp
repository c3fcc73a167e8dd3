// Roads of several lanes and one-way roads: where their lanes run, which lanes lead to which
// exits, a roundabout of one-way roads, routes that change lanes, and bad lane fields named.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/roads/RouteFinder.h"

namespace wh {
namespace {

using nlohmann::json;

//        N
//        |
//   W -- X -- E     two lanes each way on every arm
//        |
//        S
json CrossMap() {
  return json::parse(R"({
    "junctions": [ {"name": "X", "x": 0, "z": 0, "radius": 14},
                   {"name": "W", "x": -120, "z": 0}, {"name": "E", "x": 120, "z": 0},
                   {"name": "N", "x": 0, "z": 120}, {"name": "S", "x": 0, "z": -120} ],
    "roads": [ {"name": "West", "from": "W", "to": "X", "lanes": 2},
               {"name": "East", "from": "X", "to": "E", "lanes": 2},
               {"name": "North", "from": "X", "to": "N", "lanes": 2},
               {"name": "South", "from": "X", "to": "S", "lanes": 2} ]
  })");
}

const RoadInfo& Road(const RoadNetwork& n, const std::string& name) {
  for (const RoadInfo& r : n.Roads()) {
    if (r.name == name) return r;
  }
  throw std::runtime_error("no road " + name);
}

TEST(RoadLanesTest, LanesOfAWideRoadLieSideBySideRightOfTheCentre) {
  RoadMapResult r = RoadMapLoader::Load(CrossMap(), "cross");
  ASSERT_TRUE(r.problems.empty()) << r.problems[0];
  const RoadNetwork& n = r.network;
  const RoadInfo& west = Road(n, "West");  // W to X heads +x: its right is -z
  ASSERT_EQ(west.forward.size(), 2u);
  ASSERT_EQ(west.backward.size(), 2u);
  EXPECT_FLOAT_EQ(west.Width(), 14.0f);
  const float expectedZ[2][2] = {{-1.75f, -5.25f}, {1.75f, 5.25f}};
  for (int way = 0; way < 2; ++way) {
    const std::vector<int>& lanes = way == 0 ? west.forward : west.backward;
    for (int k = 0; k < 2; ++k) {
      const RoadLane& lane = n.Lane(lanes[k]);
      EXPECT_NEAR(lane.PointAt(50.0f).z, expectedZ[way][k], 1e-3f) << way << " " << k;
      EXPECT_EQ(lane.laneIndex, k);
    }
    EXPECT_EQ(n.Lane(lanes[0]).right, lanes[1]);
    EXPECT_EQ(n.Lane(lanes[1]).left, lanes[0]);
    EXPECT_TRUE(n.Lane(lanes[1]).IsKerbLane());
  }
  EXPECT_EQ(n.Lane(west.forward[0]).oncoming, west.backward[0]);
  EXPECT_EQ(n.Lane(west.forward[1]).oncoming, kNoLane);
}

TEST(RoadLanesTest, EachLaneLeadsToTheExitsItsPlaceSuits) {
  RoadMapResult r = RoadMapLoader::Load(CrossMap(), "cross");
  const RoadNetwork& n = r.network;
  struct Case {
    int lane;          // of the eastbound approach, from the left
    const char* road;  // an exit
    int exitLane;      // the exit lane it leads to, -1 for none
  };
  // Eastbound, a left turn goes north (+z); the right turn south.
  const Case cases[] = {{0, "East", 0},   {1, "East", 1},  {0, "North", 0}, {1, "North", -1},
                        {0, "South", -1}, {1, "South", 1}, {0, "West", -1}, {1, "West", -1}};
  const RoadInfo& west = Road(n, "West");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lane " << c.lane << " to " << c.road);
    const RoadLane& in = n.Lane(west.forward[c.lane]);
    const RoadInfo& exit = Road(n, c.road);
    const std::vector<int>& way = exit.from == n.FindJunction("X") ? exit.forward : exit.backward;
    int reached = -1;
    for (int connector : in.next) {
      EXPECT_EQ(n.Lane(connector).source, in.id);
      for (int k = 0; k < 2; ++k) {
        if (n.Lane(connector).next[0] == way[k]) reached = k;
      }
    }
    EXPECT_EQ(reached, c.exitLane);
  }
  // Every lane into the junction leads somewhere, and parallel straight paths do not conflict.
  const RoadJunction& x = n.Junctions()[n.FindJunction("X")];
  for (int in : x.incoming) EXPECT_FALSE(n.Lane(in).next.empty()) << n.Lane(in).road;
  int straight0 = -1, straight1 = -1;
  for (int c : n.Lane(west.forward[0]).next) {
    if (n.Lane(n.Lane(c).next[0]).road == "East") straight0 = n.Lane(c).connectorIndex;
  }
  for (int c : n.Lane(west.forward[1]).next) {
    if (n.Lane(n.Lane(c).next[0]).road == "East") straight1 = n.Lane(c).connectorIndex;
  }
  ASSERT_TRUE(straight0 >= 0 && straight1 >= 0);
  EXPECT_EQ(x.conflicts[straight0] >> straight1 & 1u, 0u);
}

TEST(RoadLanesTest, ARouteChangesLanesForItsTurn) {
  RoadMapResult r = RoadMapLoader::Load(CrossMap(), "cross");
  const RoadNetwork& n = r.network;
  RouteFinder finder(n);
  RoadRoute route;
  // From the left lane eastbound to the road south: over to the kerb lane, then right.
  ASSERT_TRUE(finder.Find(Vector3{-80, 0, -1.75f}, Vector3{-5.25f, 0, -60}, route));
  const RoadInfo& west = Road(n, "West");
  ASSERT_GE(route.lanes.size(), 3u);
  EXPECT_EQ(route.lanes[0], west.forward[0]);
  EXPECT_EQ(route.lanes[1], west.forward[1]);
  EXPECT_LT(route.length, 40.0f + 60.0f + 40.0f);
  float walked = 0.0f;
  for (size_t i = 1; i < route.points.size(); ++i) {
    walked += Vector3::Distance(route.points[i - 1], route.points[i]);
  }
  EXPECT_NEAR(walked, route.length, 8.0f);  // the change of lanes is drawn as a step aside
}

// A ring of one-way roads between four small junctions, driven anticlockwise seen from above,
// with a two-way road in at each that gives way on entry.
json RoundaboutMap() {
  json map = json::parse(R"({
    "junctions": [ {"name": "RE", "x": 20, "z": 0, "radius": 4},
                   {"name": "RN", "x": 0, "z": 20, "radius": 4},
                   {"name": "RW", "x": -20, "z": 0, "radius": 4},
                   {"name": "RS", "x": 0, "z": -20, "radius": 4},
                   {"name": "FE", "x": 120, "z": 0}, {"name": "FN", "x": 0, "z": 120},
                   {"name": "FW", "x": -120, "z": 0}, {"name": "FS", "x": 0, "z": -120} ],
    "roads": [
      {"name": "Ring1", "from": "RE", "to": "RN", "oneway": true, "via": [[14.1, 14.1]]},
      {"name": "Ring2", "from": "RN", "to": "RW", "oneway": true, "via": [[-14.1, 14.1]]},
      {"name": "Ring3", "from": "RW", "to": "RS", "oneway": true, "via": [[-14.1, -14.1]]},
      {"name": "Ring4", "from": "RS", "to": "RE", "oneway": true, "via": [[14.1, -14.1]]},
      {"name": "InE", "from": "FE", "to": "RE", "giveWay": "to"},
      {"name": "InN", "from": "FN", "to": "RN", "giveWay": "to"},
      {"name": "InW", "from": "FW", "to": "RW", "giveWay": "to"},
      {"name": "InS", "from": "FS", "to": "RS", "giveWay": "to"} ]
  })");
  return map;
}

TEST(RoadLanesTest, ARoundaboutIsARingOfOneWayRoadsThatEntriesGiveWayTo) {
  RoadMapResult r = RoadMapLoader::Load(RoundaboutMap(), "ring");
  ASSERT_TRUE(r.problems.empty()) << r.problems[0];
  const RoadNetwork& n = r.network;
  const RoadInfo& ring = Road(n, "Ring1");
  EXPECT_TRUE(ring.oneway);
  EXPECT_TRUE(ring.backward.empty());
  EXPECT_FLOAT_EQ(ring.Width(), 3.5f);
  // A one-way lane runs on the road's centre line.
  EXPECT_NEAR(n.Lane(ring.forward[0]).PointAt(0.0f).x, 18.0f, 0.5f);
  EXPECT_FALSE(n.Lane(ring.forward[0]).giveWay);
  EXPECT_TRUE(n.Lane(Road(n, "InE").forward[0]).giveWay);
  EXPECT_FALSE(n.Lane(Road(n, "InE").backward[0]).giveWay);
  // In from the east, out to the west: anticlockwise round the north half of the ring.
  RouteFinder finder(n);
  RoadRoute route;
  ASSERT_TRUE(finder.Find(Vector3{80, 0, 1.75f}, Vector3{-80, 0, 1.75f}, route));
  std::vector<std::string> roads;
  for (int l : route.lanes) {
    if (!n.Lane(l).IsConnector()) roads.push_back(n.Lane(l).road);
  }
  EXPECT_EQ(roads, (std::vector<std::string>{"InE", "Ring1", "Ring2", "InW"}));
  // No lane runs clockwise: from the north to the east only the long way round.
  ASSERT_TRUE(finder.Find(Vector3{-1.75f, 0, 80}, Vector3{80, 0, -1.75f}, route));
  roads.clear();
  for (int l : route.lanes) {
    if (!n.Lane(l).IsConnector()) roads.push_back(n.Lane(l).road);
  }
  EXPECT_EQ(roads, (std::vector<std::string>{"InN", "Ring2", "Ring3", "Ring4", "InE"}));
}

TEST(RoadLanesTest, BadLaneFieldsAreNamedAndTheRestLoads) {
  struct Case {
    const char* road;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "R", "from": "W", "to": "N", "lanes": 0})",
       "map 'cross': road 'R': field 'lanes': 0 is not a whole number of lanes each way from 1 "
       "to 3"},
      {R"({"name": "R", "from": "W", "to": "N", "lanes": 4})", "road 'R': field 'lanes': 4 is"},
      {R"({"name": "R", "from": "W", "to": "N", "lanes": 1.5})", "road 'R': field 'lanes': 1.5"},
      {R"({"name": "R", "from": "W", "to": "N", "lanes": "two"})",
       "road 'R': field 'lanes': \"two\" is"},
      {R"({"name": "R", "from": "W", "to": "N", "oneway": "yes"})",
       "map 'cross': road 'R': field 'oneway': \"yes\" is neither true nor false"},
      {R"({"name": "R", "from": "W", "to": "N", "oneway": true, "giveWay": "from"})",
       "map 'cross': road 'R': field 'giveWay': 'from' on a one-way road"},
      {R"({"name": "R", "from": "W", "to": "N", "giveWay": 1})",
       "map 'cross': road 'R': field 'giveWay': not one of"},
  };
  for (const Case& c : cases) {
    json map = CrossMap();
    map["roads"].push_back(json::parse(c.road));
    SCOPED_TRACE(c.road);
    RoadMapResult r = RoadMapLoader::Load(map, "cross");
    ASSERT_EQ(r.problems.size(), 1u) << c.road;
    EXPECT_NE(r.problems[0].find(c.expected), std::string::npos) << r.problems[0];
    EXPECT_EQ(r.network.Roads().size(), 4u) << c.road;
    EXPECT_EQ(r.network.RoadLaneCount(), 16) << c.road;
  }
  // Three lanes each way on every arm of a five-way junction: more ways through than the
  // junction can keep apart.
  json star = json::parse(R"({"junctions": [{"name": "X", "x": 0, "z": 0, "radius": 25}]})");
  for (int k = 0; k < 5; ++k) {
    float angle = 6.2832f * static_cast<float>(k) / 5.0f;
    std::string end = "E" + std::to_string(k);
    star["junctions"].push_back(
        {{"name", end}, {"x", 150.0f * std::cos(angle)}, {"z", 150.0f * std::sin(angle)}});
    star["roads"].push_back(
        {{"name", "R" + std::to_string(k)}, {"from", "X"}, {"to", end}, {"lanes", 3}});
  }
  RoadMapResult r = RoadMapLoader::Load(star, "star");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].rfind("map 'star': junction 'X': field 'turns': more than 32 ways", 0),
            0u)
      << r.problems[0];
  EXPECT_EQ(r.network.Junctions()[0].connectors.size(), 32u);
}

}  // namespace
}  // namespace wh
