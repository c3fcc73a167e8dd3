// Map files the fuzzer found faults with, cut down to what shows each fault.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/world/city/CityMap.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/offroad/TrackPath.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {
namespace {

using json = nlohmann::json;

bool HasProblem(const CityMap& map, std::string_view text) {
  for (const std::string& p : map.problems) {
    if (p.find(text) != std::string::npos) return true;
  }
  return false;
}

// Two roads of one name: road shapes were matched to the loaded road by name alone, so the
// record that did not load was drawn, indexing junction -1 or throwing on its fields.
TEST(MapsRegression, ASecondRoadOfANameIsLeftOutAndOnlyTheFirstIsDrawn) {
  struct Case {
    const char* what;
    const char* roads;
    size_t shapes;
  };
  const Case cases[] = {
      {"the first does not load (unknown junction), the second would",
       R"([{"name": "Main", "from": "A", "to": "Nowhere"}, {"name": "Main", "from": "A", "to": "B"}])",
       0},
      {"the first loads, the second holds fields of any type",
       R"([{"name": "Main", "from": "A", "to": "B"},
           {"name": "Main", "from": 7, "to": [], "width": "wide", "via": [["x", null]]}])",
       1},
  };
  for (const Case& c : cases) {
    json data = json::parse(R"({"junctions": [{"name": "A", "x": 0, "z": 0},
                                              {"name": "B", "x": 100, "z": 0}]})");
    data["roads"] = json::parse(c.roads);
    const CityMap map = CityMap::Parse(data, "dup");
    ASSERT_EQ(map.shapes.size(), c.shapes) << c.what;
    EXPECT_TRUE(HasProblem(map,
                           "map 'dup': road 'Main': field 'name': road #1 has this name "
                           "already; names must be unique"))
        << c.what;
    for (const CityRoadShape& shape : map.shapes) {
      EXPECT_EQ(shape.from, map.roads->FindJunction("A")) << c.what;
      EXPECT_EQ(shape.to, map.roads->FindJunction("B")) << c.what;
    }
  }
}

// A hill or lot whose "name" was not a text threw out of the reader; now it goes by its place
// in the list. A number beyond a float's range read as infinity and was kept.
TEST(MapsRegression, ANameOfAnyTypeAndANumberOutOfRangeGetAProblemNotAThrow) {
  const json data = json::parse(R"({
    "junctions": [{"name": "A", "x": 0, "z": 0}, {"name": "Far", "x": 1e39, "z": 0}],
    "city": {
      "hills": [{"name": 250, "x": 0, "z": 0, "radius": 100, "height": 5},
                {"name": "Tall", "x": 0, "z": 0, "radius": 1e39, "height": 5}],
      "lots": [{"name": [1], "minX": 0, "maxX": 100, "minZ": 0, "maxZ": 100, "use": "park"}]
    }})");
  const CityMap map = CityMap::Parse(data, "odd");
  ASSERT_EQ(map.hills.size(), 1u);
  EXPECT_EQ(map.hills[0].name, "hill #1");
  ASSERT_EQ(map.lots.size(), 1u);
  EXPECT_EQ(map.lots[0].name, "lot #1");
  EXPECT_TRUE(
      HasProblem(map, "map 'odd': hill 'Tall': field 'radius': 1e+39 is not a finite number"));
  EXPECT_TRUE(
      HasProblem(map, "map 'odd': junction 'Far': field 'x': 1e+39 is not a finite number"));
  EXPECT_EQ(map.roads->FindJunction("Far"), -1);
}

// Off-road tracks are rounded before the road loader sees them, from the junctions' and via
// points' numbers as written: one beyond a float's range made the length infinite and its step
// count NaN cast to int, and a far but finite one asked for more points than an int holds.
TEST(MapsRegression, ATrackThroughAPointOffAnyMapIsLeftAsDrawnAndTheRoadLoaderNamesIt) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  EXPECT_EQ(RoundTrack({{0, 0, 0}, {kInfinity, 0, 0}}, 4.0f).size(), 2u);
  for (float far : {1e7f, 1e30f}) {
    const size_t points = RoundTrack({{0, 0, 0}, {far, 0, 0}}, 4.0f).size();
    EXPECT_GE(points, 2u) << far;
    EXPECT_LE(points, 100001u) << far;
  }

  // The far junction, then the far via point: the loader's problems quote the number as
  // written, not what rounding would have made of it.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "B", "x": 1e39, "z": 0})", "[[5, 5]]"},
      {R"({"name": "B", "x": 10, "z": 0})", "[[5, 1e39]]"},
  };
  for (const auto& [b, via] : cases) {
    json data = json::parse(R"({"junctions": [{"name": "A", "x": 0, "z": 0}],
                                "roads": [{"name": "T", "from": "A", "to": "B"}]})");
    data["junctions"].push_back(json::parse(b));
    data["roads"][0]["via"] = json::parse(via);
    std::vector<std::string> problems;
    const OffroadMap map = OffroadMap::Read(data, "far", problems);
    const RoadMapResult roads = RoadMapLoader::Load(map.roadMap, "far");
    EXPECT_EQ(roads.network.RoadLaneCount(), 0) << b;
    ASSERT_FALSE(roads.problems.empty()) << b;
    bool named = false;
    for (const std::string& p : roads.problems) {
      named = named || p.find("1e+39") != p.npos;
      EXPECT_EQ(p.find("null"), p.npos) << p;
    }
    EXPECT_TRUE(named) << b << ": " << roads.problems.front();
  }
}

}  // namespace
}  // namespace wh
