// Map files the fuzzer found faults with, cut down to what shows each fault.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/world/city/CityMap.h"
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

}  // namespace
}  // namespace wh
