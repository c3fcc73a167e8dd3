// The road network: geometry of lanes and junctions, loading with named problems, shortest
// routes and traffic-light phases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/roads/RouteFinder.h"

namespace wh {
namespace {

using nlohmann::json;

// A--B
// |  |      A long way round from A to C through D, a short one through B;
// D--C      the road D-C bends far out to the south.
json SquareMap() {
  return json::parse(R"({
    "junctions": [ {"name": "A", "x": 0, "z": 100}, {"name": "B", "x": 100, "z": 100},
                   {"name": "C", "x": 100, "z": 0}, {"name": "D", "x": 0, "z": 0} ],
    "roads": [ {"name": "AB", "from": "A", "to": "B"}, {"name": "BC", "from": "B", "to": "C"},
               {"name": "AD", "from": "A", "to": "D"},
               {"name": "DC", "from": "D", "to": "C", "via": [[50, -80]]} ]
  })");
}

TEST(RoadNetworkTest, LanesRunOnTheRightAndStopAtTheJunctions) {
  RoadMapResult r = RoadMapLoader::Load(SquareMap(), "square");
  ASSERT_TRUE(r.problems.empty()) << r.problems[0];
  const RoadLane& ab = r.network.Lane(0);  // A (0,100) to B (100,100): heading +x
  EXPECT_EQ(ab.road, "AB");
  EXPECT_NEAR(ab.points.front().z, 100.0f - 1.75f, 1e-3f);  // right of +x is -z
  EXPECT_NEAR(ab.points.front().x, 7.0f, 1e-3f);
  EXPECT_NEAR(ab.Length(), 100.0f - 14.0f, 1e-3f);
  const RoadLane& ba = r.network.Lane(1);
  EXPECT_NEAR(ba.points.front().z, 100.0f + 1.75f, 1e-3f);
  // At B a car from A may go on to C or back along BC's other lane, but makes no U-turn.
  for (int c : ab.next) {
    const RoadLane& connector = r.network.Lane(c);
    EXPECT_TRUE(connector.IsConnector());
    EXPECT_NE(r.network.Lane(connector.next[0]).road, "AB");
  }
  LanePoint p = r.network.Nearest({50.0f, 0.0f, 97.0f});
  EXPECT_EQ(p.lane, 0);
  EXPECT_NEAR(p.s, 43.0f, 1e-3f);
  EXPECT_NEAR(p.distance, 1.25f, 1e-3f);
}

TEST(RoadNetworkTest, RouteIsTheShortestAndFollowsAllowedTurns) {
  RoadMapResult r = RoadMapLoader::Load(SquareMap(), "square");
  RouteFinder finder(r.network);
  RoadRoute route;
  ASSERT_TRUE(finder.Find(Vector3{10, 0, 98}, Vector3{98, 0, 10}, route));
  std::vector<std::string> roads;
  for (int l : route.lanes) {
    if (!r.network.Lane(l).IsConnector()) roads.push_back(r.network.Lane(l).road);
  }
  EXPECT_EQ(roads, (std::vector<std::string>{"AB", "BC"}));
  float walked = 0.0f;
  for (size_t i = 1; i < route.points.size(); ++i) {
    walked += Vector3::Distance(route.points[i - 1], route.points[i]);
  }
  EXPECT_NEAR(walked, route.length, 0.5f);
  EXPECT_GT(route.length, 170.0f);
  EXPECT_LT(route.length, 200.0f);

  // Back towards A on the other lane: without U-turns the square is driven one way round only,
  // so there is no way; once B allows turning back, there is a short one.
  Vector3 back{50, 0, 102};
  EXPECT_FALSE(finder.Find(Vector3{10, 0, 98}, back, route));
  EXPECT_TRUE(route.points.empty());
  json map = SquareMap();
  map["junctions"][1]["turns"] = json::parse(R"([["AB", "AB"], ["BC", "AB"]])");
  RoadMapResult turning = RoadMapLoader::Load(map, "square");
  RouteFinder again(turning.network);
  ASSERT_TRUE(again.Find(Vector3{10, 0, 98}, back, route));
  EXPECT_LT(route.length, 150.0f);
  EXPECT_EQ(route.lanes.size(), 3u);

  // A goal behind the start on its own lane is reached by going round.
  ASSERT_TRUE(finder.Find(Vector3{60, 0, 98}, Vector3{20, 0, 98}, route));
  EXPECT_EQ(route.lanes.front(), route.lanes.back());
  EXPECT_GT(route.length, 300.0f);
}

TEST(RoadNetworkTest, BadMapDataIsNamedAndTheRestLoads) {
  struct Case {
    const char* patch;  // a road added to the square map
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "Ghost", "from": "A", "to": "Q"})",
       "map 'square': road 'Ghost': field 'to': unknown junction 'Q'"},
      {R"({"name": "Stub", "from": "A", "to": "A"})",
       "map 'square': road 'Stub': field 'to': zero-length lane"},
      {R"({"name": "Thin", "from": "A", "to": "C", "width": 0})",
       "map 'square': road 'Thin': field 'width': must be above zero"},
      {R"({"name": "Odd", "from": "A", "to": "C", "via": [[1]]})",
       "map 'square': road 'Odd': field 'via': not a list"},
  };
  for (const Case& c : cases) {
    json map = SquareMap();
    map["roads"].push_back(json::parse(c.patch));
    RoadMapResult r = RoadMapLoader::Load(map, "square");
    ASSERT_EQ(r.problems.size(), 1u) << c.patch;
    EXPECT_EQ(r.problems[0].rfind(c.expected, 0), 0u) << r.problems[0];
    EXPECT_EQ(r.network.RoadLaneCount(), 8) << c.patch;
  }
  json map = SquareMap();
  map["junctions"][1]["turns"] = json::parse(R"([["AB", "Nowhere"], ["AB", "BC"]])");
  map["signals"] = json::parse(R"([{"junction": "Z", "phases": [{"seconds": 5}]}])");
  RoadMapResult r = RoadMapLoader::Load(map, "square");
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0],
            "map 'square': junction 'B': field 'turns': dangling connection 'AB' -> 'Nowhere': "
            "no such road meets here");
  EXPECT_EQ(r.problems[1], "map 'square': signal #1: field 'junction': unknown junction 'Z'");
  EXPECT_EQ(r.network.Junctions()[1].turns.size(), 1u);  // the sound turn is kept

  RoadMapResult notAMap = RoadMapLoader::Load(json::array(), "broken");
  ASSERT_EQ(notAMap.problems.size(), 1u);
  EXPECT_EQ(notAMap.problems[0], "map 'broken': the map is not a JSON object");
}

TEST(RoadNetworkTest, SignalsCycleThroughGreenAmberAndRed) {
  RoadMapResult r = RoadMapLoader::LoadContent("grid");
  ASSERT_TRUE(r.problems.empty()) << r.problems[0];
  RoadNetwork& n = r.network;
  int centre = n.FindJunction("J11");
  ASSERT_GE(centre, 0);
  const RoadJunction& j = n.Junctions()[centre];
  int avenue = -1, street = -1;
  for (int l : j.incoming) (n.Lane(l).road.rfind("Avenue", 0) == 0 ? avenue : street) = l;
  EXPECT_EQ(n.LightAtEnd(avenue), SignalLight::Green);
  EXPECT_EQ(n.LightAtEnd(street), SignalLight::Red);
  n.AdvanceSignals(10.5f);
  EXPECT_EQ(n.LightAtEnd(avenue), SignalLight::Amber);
  n.AdvanceSignals(2.5f + 1.5f);  // through amber and the all-red clearance
  EXPECT_EQ(n.LightAtEnd(avenue), SignalLight::Red);
  EXPECT_EQ(n.LightAtEnd(street), SignalLight::Green);
  n.SetSignalsRunning(false);
  EXPECT_EQ(n.LightAtEnd(street), SignalLight::Off);
  // Crossing paths conflict; a right turn and the opposite right turn do not.
  for (size_t a = 0; a < j.connectors.size(); ++a) {
    EXPECT_EQ(j.conflicts[a] & (1u << a), 0u);
  }
  int conflicting = 0;
  for (uint32_t m : j.conflicts) conflicting += m != 0;
  EXPECT_GT(conflicting, 0);
}

}  // namespace
}  // namespace wh
