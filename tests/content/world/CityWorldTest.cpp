// The city world built headless: its layout lies on its roads, its buildings keep off the
// streets, a seed repeats the town, its ground has no holes, and bad map data is reported and
// left out while the rest loads.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/world/LevelRouteRules.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "content/world/city/CityWorld.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {
namespace {

// Horizontal distance from `p` to the nearest road lane, and that lane's heading there.
float DistanceToLanes(const RoadNetwork& network, const Vector3& p, Vector3* heading = nullptr) {
  float best = 1e30f;
  for (int id = 0; id < network.RoadLaneCount(); ++id) {
    const RoadLane& lane = network.Lane(id);
    float sqr = 0.0f;
    float s = lane.Project(p, sqr);
    if (std::sqrt(sqr) < best) {
      best = std::sqrt(sqr);
      if (heading) *heading = lane.HeadingAt(s);
    }
  }
  return best;
}

float YawDifference(float yaw, const Vector3& heading) {
  float d = yaw - std::atan2(heading.x, heading.z) * 57.2957795f;
  return std::abs(std::remainder(d, 360.0f));
}

struct BuiltCity {
  WorldLayout layout;
  CityBuildReport report;
  CityMap map;  // as read, for the shapes
};

BuiltCity Build(CityMap map, uint64_t seed = 1) {
  BuiltCity out;
  out.map = map;
  WorldOptions options;
  options.seed = seed;
  out.layout = BuildCityWorld(nullptr, options, std::move(map), &out.report);
  return out;
}

TEST(CityWorldTest, ShippedMapPutsStopsStartsAndPickupsOnItsLanes) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("city"));
  const WorldLayout& l = city.layout;
  EXPECT_TRUE(city.report.problems.empty()) << city.report.problems.front();
  EXPECT_EQ(l.mapName, "city");
  EXPECT_GE(l.maxX - l.minX, 1500.0f);
  EXPECT_GE(l.maxZ - l.minZ, 1500.0f);
  EXPECT_EQ(l.trafficDensity, 30);
  const RoadNetwork& roads = *l.roads;
  // Poses stand on the road surface, on the hill too.
  const CityTerrain terrain(city.map.hills);
  auto onSurface = [&](const Vector3& p) {
    return std::abs(p.y - terrain.HeightAt(p.x, p.z) - CityStreets::kRoadLift) < 0.05f;
  };
  bool uphill = false;
  // Traffic drives the lanes handed out, so they follow the hill as the road surface does.
  for (const RoadLane& lane : roads.Lanes()) {
    for (float at = 0.0f; at < lane.Length(); at += 3.0f) {
      const Vector3 p = lane.PointAt(at);
      ASSERT_NEAR(p.y, terrain.HeightAt(p.x, p.z), 0.25f) << lane.road << " at " << at << " m";
    }
  }

  ASSERT_GE(l.freeDriveStarts.size(), 8u);
  for (const WorldPose& start : l.freeDriveStarts) {
    Vector3 heading;
    EXPECT_LE(DistanceToLanes(roads, start.position, &heading), 0.05f);
    EXPECT_LT(YawDifference(start.yaw, heading), 5.0f) << "a start faces along its lane";
    EXPECT_TRUE(onSurface(start.position));
  }
  ASSERT_GE(l.stops.size(), 20u);
  for (const WorldStop& stop : l.stops) {
    // Within a lane's width of a lane: the kerb-side lane of a road with more lanes than the
    // network has loaded yet is one lane over.
    Vector3 heading;
    EXPECT_LE(DistanceToLanes(roads, stop.bus.position, &heading), 3.5f + 0.05f) << stop.name;
    EXPECT_LT(YawDifference(stop.bus.yaw, heading), 5.0f) << stop.name;
    // The platform is on the kerb side (the right), up on the pavement.
    Vector3 toPlatform = stop.platform - stop.bus.position;
    float right = toPlatform.x * heading.z - toPlatform.z * heading.x;
    EXPECT_GT(right, 2.5f) << stop.name;
    EXPECT_LT(right, 6.0f) << stop.name;
    EXPECT_GT(stop.platform.y, stop.bus.position.y + 0.1f) << stop.name;
    EXPECT_TRUE(onSurface(stop.bus.position)) << stop.name;
    uphill = uphill || stop.bus.position.y > 5.0f;
  }
  EXPECT_TRUE(uphill) << "some stop stands on the hill";
  ExpectLevelsPlayableInTwoToEightMinutes(l);
  for (const WorldLevelRoute& level : l.levels) {
    EXPECT_LE(DistanceToLanes(roads, level.start.position), 0.05f);
    EXPECT_FALSE(level.hiddenObjects.empty());
  }
  EXPECT_GE(l.pickupSpots.size(), 35u);
  for (const Vector3& p : l.pickupSpots) {
    EXPECT_LE(DistanceToLanes(roads, p), 0.05f);
    EXPECT_TRUE(onSurface(p));
  }
  EXPECT_FALSE(l.walkways.empty());
  ASSERT_NE(l.dryRoads, nullptr);
  ASSERT_NE(l.rainyRoads, nullptr);
  EXPECT_TRUE(l.dryRoads->ActiveSelf());
  EXPECT_FALSE(l.rainyRoads->ActiveSelf());
}

TEST(CityWorldTest, NoBuildingStandsOnARoadAPavementOrAStop) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("city"));
  ASSERT_GT(city.report.buildings.size(), 500u);
  // Whether any building's footprint comes within `reach` of `p`.
  auto covered = [&](const Vector3& p, float reach) {
    for (const CityBuilding& b : city.report.buildings) {
      float dx = std::max({b.minX - p.x, 0.0f, p.x - b.maxX});
      float dz = std::max({b.minZ - p.z, 0.0f, p.z - b.maxZ});
      if (std::hypot(dx, dz) < reach) return true;
    }
    return false;
  };
  // Every 2 m along every road, its asphalt and pavements are clear of every building.
  for (const CityRoadShape& shape : city.map.shapes) {
    const float reach = shape.HalfWidth() + CityStreets::kPavementWidth;
    const float length = CityStreets::Length(shape.centre);
    for (float s = 0.0f; s < length; s += 2.0f) {
      std::vector<Vector3> piece = CityStreets::Slice(shape.centre, s, s + 0.1f);
      ASSERT_FALSE(piece.empty());
      ASSERT_FALSE(covered(piece[0], reach)) << shape.name << " at " << s << " m";
    }
  }
  for (const WorldStop& stop : city.layout.stops) EXPECT_FALSE(covered(stop.platform, 1.5f));
  for (const auto& walk : city.layout.walkways) {
    for (const Vector3& p : walk) ASSERT_FALSE(covered(p, 0.5f));
  }
}

// A bus serving a stop has no post standing within a metre of its sides or ends, where its
// near-obstacle warning would beep all the while it stands in the bay.
TEST(CityWorldTest, NoLampPostStandsBesideAStopsBay) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("city"));
  ASSERT_NE(city.layout.root, nullptr);
  std::vector<Vector3> posts;
  std::vector<Transform*> open{city.layout.root->transform};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    if (t->gameObject->name == "Lamp") posts.push_back(t->Position());
    for (Transform* c : t->Children()) open.push_back(c);
  }
  ASSERT_GT(posts.size(), 100u);
  // A city bus's half width and half length, and the warning zone's reach past its body.
  constexpr float kHalfWidth = 1.25f, kHalfLength = 6.0f, kReach = 1.0f;
  for (const WorldStop& stop : city.layout.stops) {
    const float yaw = stop.bus.yaw / 57.2957795f;
    const Vector3 along{std::sin(yaw), 0.0f, std::cos(yaw)};
    for (const Vector3& p : posts) {
      const Vector3 d = p - stop.bus.position;
      const float ahead = d.x * along.x + d.z * along.z;
      const float aside = d.x * along.z - d.z * along.x;
      EXPECT_FALSE(std::abs(aside) < kHalfWidth + kReach + 0.2f &&
                   std::abs(ahead) < kHalfLength + kReach + 0.2f)
          << "a lamp post at (" << p.x << ", " << p.z << ") beside the bay of " << stop.name;
    }
  }
}

// A tree trunk on the carriageway stops a bus dead; park lots are rectangles, the roads
// that cross them need not be.
TEST(CityWorldTest, NoTreeTrunkStandsOnALane) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("city"));
  ASSERT_NE(city.layout.root, nullptr);
  Transform* trees = city.layout.root->transform->Find("Trees");
  ASSERT_NE(trees, nullptr);
  const RoadNetwork& roads = *city.layout.roads;
  int trunks = 0;
  for (Transform* tree : trees->Children()) {
    if (!tree->gameObject->GetComponentInChildren<Collider>()) continue;
    ++trunks;
    const Vector3 p = tree->Position();
    for (int id = 0; id < roads.RoadLaneCount(); ++id) {
      const RoadLane& lane = roads.Lane(id);
      float sqr = 0.0f;
      lane.Project(p, sqr);
      EXPECT_GT(std::sqrt(sqr), 0.5f * lane.width + 0.3f)
          << "a tree at (" << p.x << ", " << p.z << ") on lane " << id;
    }
  }
  EXPECT_GT(trunks, 100);
}

TEST(CityWorldTest, ASeedRepeatsTheTownAndAnotherSeedChangesIt) {
  Engine engine;
  CityMap map = CityMap::LoadContent("city");
  BuiltCity a = Build(map, 7), b = Build(map, 7), c = Build(map, 8);
  ASSERT_EQ(a.report.buildings.size(), b.report.buildings.size());
  for (size_t i = 0; i < a.report.buildings.size(); ++i) {
    const CityBuilding &x = a.report.buildings[i], &y = b.report.buildings[i];
    ASSERT_EQ(x.minX, y.minX);
    ASSERT_EQ(x.minZ, y.minZ);
    ASSERT_EQ(x.height, y.height);
    ASSERT_EQ(x.style, y.style);
  }
  ASSERT_EQ(a.layout.pickupSpots.size(), b.layout.pickupSpots.size());
  for (size_t i = 0; i < a.layout.pickupSpots.size(); ++i) {
    ASSERT_EQ(a.layout.pickupSpots[i], b.layout.pickupSpots[i]);
  }
  bool differs = a.report.buildings.size() != c.report.buildings.size();
  for (size_t i = 0; !differs && i < a.report.buildings.size(); ++i) {
    differs = a.report.buildings[i].height != c.report.buildings[i].height;
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(a.layout.pickupSpots[0], c.layout.pickupSpots[0]);
}

TEST(CityWorldTest, GroundAndEdgeLeaveNoWayOut) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("city"));
  engine.RunFrames(2);  // colliders join the physics world as their objects wake
  const WorldLayout& l = city.layout;
  CityTerrain terrain(city.map.hills);
  int misses = 0;
  for (float x = l.minX + 3.0f; x < l.maxX - 3.0f; x += 37.0f) {
    for (float z = l.minZ + 3.0f; z < l.maxZ - 3.0f; z += 37.0f) {
      RaycastHit hit;
      if (!Physics::Raycast({x, 60.0f, z}, Vector3::Down(), hit, 100.0f)) {
        ++misses;
        continue;
      }
      // Whatever is hit (ground, road, roof) stands on the ground, not under it.
      EXPECT_GE(hit.point.y, terrain.HeightAt(x, z) - 0.05f) << x << ", " << z;
    }
  }
  EXPECT_EQ(misses, 0);
  // Just outside the edge there is nothing to stand on, so the walls are what holds a bus.
  EXPECT_FALSE(Physics::Raycast({l.maxX + 5.0f, 60.0f, 0.0f}, Vector3::Down(), 100.0f));
  RaycastHit wall;
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, l.maxZ - 20.0f}, Vector3::Forward(), wall, 40.0f));
  EXPECT_GT(wall.point.z, l.maxZ - 2.0f);
}

// Street lights are batched in cells of their own, each with box stand-ins for far away; the
// coarse batch of everything else must not swallow them.
TEST(CityWorldTest, StreetLightsDrawInChunksWithFarStandIns) {
  Engine engine;
  Build(CityMap::LoadContent("city"));
  int posts = 0, withoutStandIn = 0;
  for (const auto& object : engine.Objects()) {
    auto* r = object ? object->GetComponent<MeshRenderer>() : nullptr;
    if (!r || !r->IsActiveAndEnabled() || !r->SharedMaterial()) continue;
    if (r->SharedMaterial()->name != "Lamp post") continue;
    ++posts;
    if (!object->GetComponent<LodMesh>()) ++withoutStandIn;
  }
  EXPECT_GT(posts, 4);
  EXPECT_EQ(withoutStandIn, 0);
}

// What a wheel on the street reads: the road under a stop, through the active grip table.
float GripUnderStop(bool rainy) {
  Engine engine;
  WorldOptions options;
  options.rainy = rainy;
  WorldLayout layout = BuildCityWorld(nullptr, options);
  engine.RunFrames(2);
  RaycastHit hit;
  const Vector3 at = layout.stops.at(0).bus.position + Vector3{0.0f, 2.0f, 0.0f};
  if (!Physics::Raycast(at, Vector3::Down(), hit, 5.0f) || !hit.collider) return -1.0f;
  GroundMaterialManager* table = nullptr;
  for (const auto& object : engine.Objects()) {
    if (!table && object && object->ActiveInHierarchy()) {
      table = object->GetComponent<GroundMaterialManager>();
    }
  }
  if (!table) return -2.0f;
  const GroundMaterial* ground = table->GetGroundMaterial(hit.collider->sharedMaterial().get());
  return ground ? ground->grip : -3.0f;
}

TEST(CityWorldTest, RainMakesTheStreetsSlipperier) {
  const float dry = GripUnderStop(false), wet = GripUnderStop(true);
  EXPECT_GE(dry, 0.9f);
  EXPECT_GT(wet, 0.0f);
  EXPECT_LT(wet, 0.8f * dry);
}

// A small map with one fault of each kind next to good data.
nlohmann::json BadFixture() {
  return nlohmann::json::parse(R"({
    "junctions": [
      {"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 300, "z": 0}, {"name": "C", "x": 600, "z": 0},
      {"name": "D", "x": 0, "z": 300}, {"name": "E", "x": 300, "z": 300}, {"name": "F", "x": 600, "z": 300}
    ],
    "roads": [
      {"name": "South 1", "from": "A", "to": "B"}, {"name": "South 2", "from": "B", "to": "C"},
      {"name": "North 1", "from": "D", "to": "E"}, {"name": "North 2", "from": "E", "to": "F"},
      {"name": "West", "from": "A", "to": "D"}, {"name": "Mid", "from": "B", "to": "E"},
      {"name": "East", "from": "C", "to": "F", "giveWay": "sideways"},
      {"name": "Wide", "from": "A", "to": "E", "lanes": "many"}
    ],
    "city": {
      "bounds": {"minX": -50, "maxX": 650, "minZ": -50, "maxZ": 350},
      "lots": [{"name": "Plaza", "minX": 10, "maxX": 50, "minZ": 10, "maxZ": 50, "use": "museum"}],
      "stops": [
        {"name": "Good", "x": 150, "z": -1.75},
        {"name": "Other", "x": 450, "z": -1.75},
        {"name": "Lost", "road": "Nowhere", "x": 150, "z": 1.75},
        {"name": "Field", "x": -40, "z": -40}
      ],
      "freeDriveStarts": [{"name": "Fine", "x": 100, "z": -1.75}],
      "levels": [{"stops": ["Good", "Other"]}, {"stops": ["Good", "Atlantis"]}]
    }
  })");
}

TEST(CityWorldTest, BadMapDataIsReportedByItemAndTheRestLoads) {
  Engine engine;
  BuiltCity city = Build(CityMap::Parse(BadFixture(), "fixture"));
  const std::vector<std::string>& problems = city.report.problems;
  auto reported = [&](const std::string& a, const std::string& b) {
    for (const std::string& p : problems) {
      if (p.find("map 'fixture'") != std::string::npos && p.find(a) != std::string::npos &&
          p.find(b) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(reported("road 'East'", "sideways"));
  EXPECT_TRUE(reported("road 'Wide'", "lanes"));
  EXPECT_TRUE(reported("lot 'Plaza'", "museum"));
  EXPECT_TRUE(reported("stop 'Lost'", "no road 'Nowhere'"));
  EXPECT_TRUE(reported("stop 'Field'", "off every road"));
  EXPECT_TRUE(reported("level 2", "no stop 'Atlantis'"));
  const WorldLayout& l = city.layout;
  ASSERT_EQ(l.stops.size(), 2u);
  EXPECT_EQ(l.stops[0].name, "Good");
  EXPECT_EQ(l.levels.size(), 1u);
  EXPECT_EQ(l.freeDriveStarts.size(), 1u);
  EXPECT_GT(l.roads->RoadLaneCount(), 0);
  EXPECT_EQ(city.map.Shape("East"), nullptr) << "the skipped road gets no surface either";
  ASSERT_FALSE(city.report.buildings.empty());

  // A start placed inside a building is refused as such; with no start left, free drive is
  // refused too (the world says why instead of leaving the flow to fail later).
  const CityBuilding& b = city.report.buildings.front();
  nlohmann::json data = BadFixture();
  data["city"]["freeDriveStarts"] = nlohmann::json::array(
      {{{"name", "Indoors"}, {"x", 0.5f * (b.minX + b.maxX)}, {"z", 0.5f * (b.minZ + b.maxZ)}}});
  BuiltCity again = Build(CityMap::Parse(data, "fixture"));
  bool inside = false, none = false;
  for (const std::string& p : again.report.problems) {
    inside = inside || (p.find("start 'Indoors'") != std::string::npos &&
                        p.find("inside a building") != std::string::npos);
    none = none || p.find("no free-drive start") != std::string::npos;
  }
  EXPECT_TRUE(inside);
  EXPECT_TRUE(none);
  EXPECT_TRUE(again.layout.freeDriveStarts.empty());
}

TEST(CityWorldTest, AMissingMapGivesAnEmptyWorldAndSaysWhy) {
  Engine engine;
  BuiltCity city = Build(CityMap::LoadContent("no-such-city"));
  ASSERT_FALSE(city.report.problems.empty());
  EXPECT_NE(city.report.problems.front().find("no-such-city"), std::string::npos);
  EXPECT_TRUE(city.layout.freeDriveStarts.empty());
  EXPECT_NE(city.layout.root, nullptr);
}

// Every object of the engine by name and place, in the order they were made.
std::vector<std::string> ObjectsInOrder(const Engine& engine) {
  std::vector<std::string> out;
  for (const auto& o : engine.Objects()) {
    if (!o) continue;
    const Vector3 p = o->transform->Position();
    out.push_back(fmt::format("{} {:.2f} {:.2f} {:.2f}", o->name, p.x, p.y, p.z));
  }
  return out;
}

TEST(CityWorldTest, ASceneLoadBuildsTheTownOverManyFramesAndTheSameTownAsAtOnce) {
  Log::SetConsoleEnabled(false);
  auto city = [](Scene&) { BuildCityWorld(nullptr, WorldOptions{}); };
  std::vector<std::string> atOnce;
  {
    Engine engine;
    engine.Scenes().Register("Town", city);
    engine.Scenes().LoadSceneNow("Town");
    atOnce = ObjectsInOrder(engine);
  }
  Engine engine;
  engine.Scenes().Register("Town", city);
  auto op = engine.Scenes().LoadSceneAsync("Town");
  int frames = 0;
  float previous = 0.0f;
  while (!op->IsDone() && frames < 100) {
    engine.RunFrame();
    ++frames;
    if (op->IsDone()) break;
    EXPECT_GT(op->Progress(), previous) << "frame " << frames;
    EXPECT_EQ(GameObject::Find("City"), nullptr) << "found before it took its place";
    previous = op->Progress();
  }
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(op->IsDone());
  EXPECT_GE(frames, 6) << "the town's parts are built in separate frames";
  EXPECT_NE(GameObject::Find("City/Static"), nullptr);
  EXPECT_EQ(ObjectsInOrder(engine), atOnce);
}

}  // namespace
}  // namespace wh
