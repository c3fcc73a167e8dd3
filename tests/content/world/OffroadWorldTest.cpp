// The off-road map as built from its content file: everything play needs lies on the tracks,
// a bus rests on the ground and climbs the steepest track, the river keeps it out; and a map
// with faults warns about each, naming it, and still loads the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "content/world/LevelRouteRules.h"
#include "content/world/offroad/OffroadWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

class OffroadWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    world_ = BuildOffroadWorld(nullptr, WorldOptions{});
    engine_.RunFrame();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Drives a bus of `kind` along `lane` from `from` metres, steering for a point ahead on the
  // lane, and returns how far along it got in `seconds`.
  float DriveAlong(const char* kind, const RoadLane& lane, float from, double seconds) {
    const Vector3 h = lane.HeadingAt(from);
    GameObject* bus =
        engine_.Instantiate(BusPrefab(kind), lane.PointAt(from) + Vector3(0.0f, 0.3f, 0.0f),
                            Quaternion::LookRotation({h.x, 0.0f, h.z}));
    auto* controller = bus->GetComponent<Torv_CarControllerV3>();
    float sqr = 0.0f, s = from;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      s = lane.Project(bus->transform->Position(), sqr);
      const Vector3 local = bus->transform->InverseTransformPoint(lane.PointAt(s + 15.0f));
      controller->steerInput = std::clamp(std::atan2(local.x, local.z) * 2.0f, -1.0f, 1.0f);
      controller->throttleInput = 1.0f;
      engine_.RunFrame(1.0 / 60.0);
    }
    Engine::Current().Destroy(bus);
    engine_.RunFrame(1.0 / 60.0);
    return s;
  }

  Engine engine_;
  WorldLayout world_;
};

std::string Where(const Vector3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

nlohmann::json MapData() {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  return loader.LoadContentJson("maps/offroad").value_or(nlohmann::json::object());
}

float DistanceToRoads(const RoadNetwork& roads, const Vector3& p) {
  return roads.Nearest(p).distance;
}

TEST_F(OffroadWorldTest, PlayHappensOnTheTracks) {
  ASSERT_NE(world_.roads, nullptr);
  const RoadNetwork& roads = *world_.roads;
  EXPECT_EQ(world_.mapName, "offroad");
  EXPECT_GE(world_.freeDriveStarts.size(), 8u);
  EXPECT_EQ(world_.levels.size(), 10u);
  EXPECT_GE(world_.pickupSpots.size(), 28u);
  for (const WorldPose& start : world_.freeDriveStarts) {
    EXPECT_LT(DistanceToRoads(roads, start.position), 0.1f) << Where(start.position);
  }
  for (const Vector3& cash : world_.pickupSpots) {
    EXPECT_LT(DistanceToRoads(roads, cash), 0.1f) << Where(cash);
  }
  for (const WorldStop& stop : world_.stops) {
    EXPECT_LT(DistanceToRoads(roads, stop.bus.position), 0.1f) << stop.name;
    // The platform is beside the lane, on its right, not on it.
    const Vector3 toPlatform = stop.platform - stop.bus.position;
    const Vector3 heading = Quaternion::AngleAxis(stop.bus.yaw, Vector3::Up()) * Vector3::Forward();
    EXPECT_GT(Vector3::Dot(Vector3::Cross(Vector3::Up(), heading), toPlatform), 2.0f) << stop.name;
  }
  // Every stop of a route is a real one.
  for (const WorldLevelRoute& level : world_.levels) {
    EXPECT_LT(DistanceToRoads(roads, level.start.position), 0.1f);
    for (int s : level.stops) ASSERT_LT(static_cast<size_t>(s), world_.stops.size());
  }
  ExpectLevelsPlayableInTwoToEightMinutes(world_);
  // Lanes lie on the driving surface: a ray down from above a lane point lands just under it.
  for (int id = 0; id < roads.RoadLaneCount(); id += 7) {
    const RoadLane& lane = roads.Lane(id);
    const Vector3 p = lane.PointAt(lane.Length() * 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vector3(0.0f, 20.0f, 0.0f), Vector3::Down(), hit, 40.0f));
    EXPECT_NEAR(hit.point.y, p.y, 0.15f) << lane.road;
  }
  // Only the day's road set is active.
  ASSERT_NE(world_.dryRoads, nullptr);
  ASSERT_NE(world_.rainyRoads, nullptr);
  EXPECT_TRUE(world_.dryRoads->ActiveSelf());
  EXPECT_FALSE(world_.rainyRoads->ActiveSelf());
}

// Houses, trees, rocks and fences all stand clear of the tracks (the bridges' rails and decks
// and the edge walls are the only solids that touch one).
TEST_F(OffroadWorldTest, NothingSolidStandsOnATrack) {
  const RoadNetwork& roads = *world_.roads;
  int checked = 0;
  for (const char* part : {"Villages", "Nature", "Fences"}) {
    Transform* root = world_.root->transform->Find(part);
    ASSERT_NE(root, nullptr) << part;
    std::vector<Collider*> solids;
    root->gameObject->GetComponentsInChildren<Collider>(solids);
    for (Collider* c : solids) {
      const Bounds b = c->bounds();
      const float reach = std::max(b.extents.x, b.extents.z);
      const LanePoint near = roads.Nearest(b.center);
      // Lane centre to track edge: half a lane and the verge.
      EXPECT_GT(near.distance - reach, roads.Lane(near.lane).width * 0.5f + 0.4f)
          << c->gameObject->name << " on " << roads.Lane(near.lane).road;
      ++checked;
    }
  }
  EXPECT_GT(checked, 2000);
}

// Every stop has knockable props beside its platform: trigger mesh colliders tagged
// "Destructable", off the track, on the ground.
TEST_F(OffroadWorldTest, EveryStopHasKnockablePropsOffTheTrack) {
  Transform* props = world_.root->transform->Find("StopProps");
  ASSERT_NE(props, nullptr);
  ASSERT_FALSE(world_.stops.empty());
  std::vector<MeshCollider*> colliders;
  props->gameObject->GetComponentsInChildren<MeshCollider>(colliders);
  EXPECT_EQ(colliders.size(), world_.stops.size() * 3);
  for (MeshCollider* c : colliders) {
    EXPECT_EQ(c->gameObject->tag, "Destructable");
    EXPECT_TRUE(c->isTrigger());
    const Vector3 at = c->transform->Position();
    float nearestStop = 1e9f;
    for (const WorldStop& stop : world_.stops) {
      nearestStop = std::min(nearestStop, Vector3::Distance(stop.platform, at));
    }
    EXPECT_LT(nearestStop, 6.0f) << c->gameObject->name << Where(at);
    const LanePoint near = world_.roads->Nearest(at);
    EXPECT_GT(near.distance, world_.roads->Lane(near.lane).width * 0.5f) << Where(at);
  }
}

// People walk beside the stops and along the village houses' fronts, never on a track, and on
// the ground: a ray down from above a walkway point lands on it.
TEST_F(OffroadWorldTest, VillagersWalkOffTheTracksOnTheGround) {
  ASSERT_GT(world_.walkways.size(), world_.stops.size() + 5) << "walks in the villages too";
  for (size_t w = world_.stops.size(); w < world_.walkways.size(); ++w) {
    ASSERT_GE(world_.walkways[w].size(), 3u);
    for (const Vector3& p : world_.walkways[w]) {
      const LanePoint near = world_.roads->Nearest(p);
      EXPECT_GT(near.distance, world_.roads->Lane(near.lane).width * 0.5f + 2.0f) << Where(p);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(p + Vector3{0, 2, 0}, Vector3::Down(), hit, 4.0f)) << Where(p);
      EXPECT_NEAR(hit.point.y, p.y, 0.3f) << Where(p);
    }
  }
}

TEST_F(OffroadWorldTest, ABusRestsOnTheGroundOnAndOffTheTracks) {
  auto* terrain = world_.root->GetComponentInChildren<TerrainCollider>();
  ASSERT_NE(terrain, nullptr);
  // On a track, and on the grass some way off the first stop's platform.
  const WorldStop& stop = world_.stops.front();
  Vector3 grass = stop.platform + (stop.platform - stop.bus.position).Normalized() * 12.0f;
  grass.y = terrain->SampleHeight(grass);
  for (const Vector3& at : {world_.freeDriveStarts.front().position, grass}) {
    GameObject* bus = engine_.Instantiate(BusPrefab("CityBus"), at + Vector3(0.0f, 0.5f, 0.0f),
                                          Quaternion::AngleAxis(stop.bus.yaw, Vector3::Up()));
    bus->GetComponent<Torv_CarControllerV3>()->handbrakeInput = 1.0f;
    engine_.RunFor(5.0);
    const Vector3 p = bus->GetComponent<Rigidbody>()->position();
    const float ground = terrain->SampleHeight(p);
    EXPECT_GT(p.y, ground - 0.2f) << Where(at);
    EXPECT_LT(p.y, ground + 2.5f) << Where(at);
    EXPECT_LT(bus->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.5f) << Where(at);
    Engine::Current().Destroy(bus);
  }
}

TEST_F(OffroadWorldTest, EveryBusClimbsTheSteepestTrack) {
  // The 100 m of track that rise the most.
  const RoadNetwork& roads = *world_.roads;
  int steepLane = -1;
  float steepFrom = 0.0f, steepRise = 0.0f;
  for (int id = 0; id < roads.RoadLaneCount(); ++id) {
    const RoadLane& lane = roads.Lane(id);
    for (float s = 30.0f; s + 130.0f < lane.Length(); s += 10.0f) {
      const float rise = lane.PointAt(s + 100.0f).y - lane.PointAt(s).y;
      if (rise > steepRise) {
        steepRise = rise;
        steepLane = id;
        steepFrom = s;
      }
    }
  }
  ASSERT_GE(steepLane, 0);
  EXPECT_GT(steepRise, 4.0f) << "the map should have hills to climb";
  // No steeper than the map allows (the ground under some tracks is far steeper).
  const float maxGrade = MapData()["terrain"]["maxGrade"].get<float>();
  EXPECT_LT(steepRise, maxGrade * 100.0f * 1.05f);
  // Every bus in the garage gets up it from a standing start.
  for (const char* kind : {"CityBus", "Coach", "MidiBus"}) {
    const float reached = DriveAlong(kind, roads.Lane(steepLane), steepFrom - 20.0f, 45.0);
    EXPECT_GT(reached, steepFrom + 110.0f)
        << kind << " stalled on " << roads.Lane(steepLane).road << " at " << reached
        << " m, climbing " << steepRise << " m";
  }
}

// Driven flat out at the river's bank and at the world's edge, a bus stays on the land inside.
TEST_F(OffroadWorldTest, TheRiverAndTheEdgeHoldABusBack) {
  const nlohmann::json data = MapData();
  const auto& points = data["river"]["points"];
  const float halfWidth = data["river"]["width"].get<float>() * 0.5f;
  // The river's second stretch, between two of its bends, seen from the west bank.
  const Vector3 a{points[1][0].get<float>(), 0.0f, points[1][1].get<float>()};
  const Vector3 b{points[2][0].get<float>(), 0.0f, points[2][1].get<float>()};
  const Vector3 along = (b - a).Normalized();
  const Vector3 across = Vector3::Cross(Vector3::Up(), along);  // to the east, over the water
  auto* terrain = world_.root->GetComponentInChildren<TerrainCollider>();
  struct Case {
    const char* what;
    Vector3 from, heading;
    // How far past `from` along the heading the bus may get.
    float limit;
  };
  const Vector3 bank = Vector3::Lerp(a, b, 0.35f) - across * (halfWidth + 30.0f);
  const Vector3 edge{world_.maxX - 40.0f, 0.0f, 120.0f};
  for (const Case& c :
       {Case{"river", bank, across, 30.0f}, Case{"edge", edge, Vector3::Right(), 40.0f}}) {
    ASSERT_GT(world_.roads->Nearest(c.from).distance, 20.0f) << c.what << ": start off the tracks";
    Vector3 at = c.from;
    at.y = terrain->SampleHeight(at) + 0.6f;
    GameObject* bus =
        engine_.Instantiate(BusPrefab("CityBus"), at, Quaternion::LookRotation(c.heading));
    bus->GetComponent<Torv_CarControllerV3>()->throttleInput = 1.0f;
    engine_.RunFor(20.0);
    const Vector3 p = bus->GetComponent<Rigidbody>()->position();
    EXPECT_LT(Vector3::Dot(p - c.from, c.heading), c.limit) << c.what;
    EXPECT_GT(Vector3::Dot(p - c.from, c.heading), 5.0f) << c.what << ": the bus did not drive";
    EXPECT_GT(p.y, terrain->SampleHeight(p) - 0.5f) << c.what;
    Engine::Current().Destroy(bus);
    engine_.RunFrame();
  }
}

// What the tyres feel on a track changes with the weather: dirt or gravel when dry, mud or wet
// gravel after rain, with less grip; on the grass beside it, grass. At night the villages' lamps
// are lit and by day they are not.
TEST(OffroadWeatherTest, TyresFeelTheTracksSetForTheWeatherAndLampsLightAtNight) {
  Log::SetConsoleEnabled(false);
  struct Case {
    bool rainy, night;
    std::vector<std::string> trackKinds;
  };
  float dryGrip = 0.0f;
  for (const Case& c :
       {Case{false, false, {"Dirt", "Gravel"}}, Case{true, true, {"Mud", "WetGravel"}}}) {
    SCOPED_TRACE(c.rainy ? "rainy night" : "dry day");
    Engine engine;
    WorldOptions options;
    options.rainy = c.rainy;
    options.night = c.night;
    const WorldLayout world = BuildOffroadWorld(nullptr, options);
    const WorldPose& start = world.freeDriveStarts.front();
    GameObject* bus =
        engine.Instantiate(BusPrefab("CityBus"), start.position + Vector3(0.0f, 0.4f, 0.0f),
                           Quaternion::AngleAxis(start.yaw, Vector3::Up()));
    auto* controller = bus->GetComponent<Torv_CarControllerV3>();
    controller->handbrakeInput = 1.0f;
    engine.RunFor(2.0);
    float grip = 0.0f;
    for (const auto& wheel : controller->wheelData()) {
      ASSERT_NE(wheel.groundMaterial, nullptr);
      ASSERT_NE(wheel.groundMaterial->physicMaterial, nullptr);
      const std::string& kind = wheel.groundMaterial->physicMaterial->name;
      EXPECT_TRUE(kind == c.trackKinds[0] || kind == c.trackKinds[1]) << kind;
      grip = wheel.groundMaterial->grip;
    }
    if (!c.rainy) dryGrip = grip;
    if (c.rainy) {
      EXPECT_LT(grip, dryGrip * 0.8f);
    }
    std::vector<Light*> lights;
    world.root->GetComponentsInChildren<Light>(lights);
    if (c.night) {
      EXPECT_GE(lights.size(), 8u);
    } else {
      EXPECT_TRUE(lights.empty());
    }
  }
  Log::SetConsoleEnabled(true);
}

// A small map with one fault of each kind next to sound items.
nlohmann::json FaultyMap() {
  return nlohmann::json::parse(R"({
    "size": 512, "cell": 8, "seed": 3,
    "junctions": [ { "name": "A", "x": -150, "z": 0, "turns": [] }, { "name": "B", "x": 150, "z": 0 } ],
    "roads": [
      { "name": "Good", "from": "A", "to": "B", "surface": "gravel", "giveWay": "to" },
      { "name": "Paved", "from": "A", "to": "B", "surface": "tarmac", "via": [[0, 60]] },
      { "name": "Lost", "from": "A", "to": "Nowhere" } ],
    "villages": [ { "name": "Dale", "x": 0, "z": -60, "houses": 0,
                    "buildings": [ { "x": 0, "z": -40, "width": 10, "depth": 8, "height": 6 } ] } ],
    "stops": [ { "name": "Dale", "x": 0, "z": -3 }, { "name": "Meadow", "x": 0, "z": 80 } ],
    "starts": [ { "x": -60, "z": 2 }, { "x": 0, "z": -40 } ],
    "forests": [ { "name": "Palms", "x": 0, "z": 100, "radius": 20, "trees": 5, "kind": "palm" },
                 { "name": "Oaks", "x": 0, "z": -120, "radius": 20, "trees": 5 } ],
    "levels": [ { "start": [-100, 0], "stops": ["Dale", "Atlantis"] } ]
  })");
}

TEST(OffroadWorldFaultsTest, FaultyItemsWarnByNameAndTheRestLoads) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  LogCapture log;
  const WorldLayout world = BuildOffroadWorldFrom(FaultyMap(), "test", nullptr, WorldOptions{});
  const char* expected[] = {
      "map 'test': track 'Paved': field 'surface': 'tarmac' is none of dirt, gravel",
      "map 'test': road 'Lost': field 'to': unknown junction 'Nowhere'",
      "map 'test': stop 'Meadow': lies 78 m from the nearest track (at most 8); left out",
      "map 'test': start pose #2: lies inside building 'Dale house 1'",
      "map 'test': forest 'Palms': field 'kind': 'palm' is none of broadleaf, conifer, mixed",
      "map 'test': level 1: no stop 'Atlantis' on the map",
  };
  for (const char* text : expected) EXPECT_TRUE(log.Contains(LogLevel::Warning, text)) << text;
  // What was sound is there.
  ASSERT_NE(world.roads, nullptr);
  EXPECT_EQ(world.roads->RoadLaneCount(), 2);
  ASSERT_EQ(world.stops.size(), 1u);
  EXPECT_EQ(world.stops[0].name, "Dale");
  EXPECT_EQ(world.freeDriveStarts.size(), 1u);
  ASSERT_EQ(world.levels.size(), 1u);
  EXPECT_EQ(world.levels[0].stops, std::vector<int>{0});
  EXPECT_NE(world.root->transform->Find("Nature/Oaks"), nullptr);
  EXPECT_EQ(world.root->transform->Find("Nature/Palms"), nullptr);
  Log::SetConsoleEnabled(true);
}

// Every value of the map, in turn, of the wrong kind (text for a number, a number for text,
// an object for a list): each build warns about it and finishes; none throws.
TEST(OffroadWorldFaultsTest, AValueOfTheWrongKindAnywhereIsReportedNotThrown) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  // The small map without its faults, so each warning comes from the value changed.
  nlohmann::json base = FaultyMap();
  base["roads"].erase(2);
  base["roads"].erase(1);
  base["stops"].erase(1);
  base["starts"].erase(1);
  base["forests"].erase(0);
  base["levels"][0]["stops"].erase(1);
  {
    LogCapture clean;
    BuildOffroadWorldFrom(base, "test", nullptr, WorldOptions{});
    ASSERT_FALSE(clean.Contains(LogLevel::Warning, "map 'test'")) << clean.Lines().front().text;
  }
  const nlohmann::json flat = base.flatten();
  int builds = 0;
  for (const auto& [path, value] : flat.items()) {
    for (const nlohmann::json& wrong :
         {nlohmann::json(value.is_string() ? nlohmann::json(7) : nlohmann::json("seven")),
          nlohmann::json::object()}) {
      nlohmann::json map = base;
      map[nlohmann::json::json_pointer(path)] = wrong;
      LogCapture log;
      EXPECT_NO_THROW({
        const WorldLayout world = BuildOffroadWorldFrom(map, "test", nullptr, WorldOptions{});
        EXPECT_NE(world.root, nullptr);
      }) << path;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "map 'test'")) << path;
      ++builds;
    }
  }
  EXPECT_GT(builds, 60);
  // Not a map at all.
  LogCapture log;
  const WorldLayout none =
      BuildOffroadWorldFrom(nlohmann::json::array({1, 2}), "test", nullptr, WorldOptions{});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "map 'test': the map is not a JSON object"));
  EXPECT_TRUE(none.freeDriveStarts.empty());
  Log::SetConsoleEnabled(true);
}

TEST(OffroadWorldFaultsTest, EqualSeedsBuildEqualWorlds) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  auto heightsOf = [](const WorldLayout& w) {
    return w.root->GetComponentInChildren<TerrainCollider>()->heights()->heights;
  };
  const WorldLayout a = BuildOffroadWorldFrom(FaultyMap(), "test", nullptr, WorldOptions{});
  const WorldLayout b = BuildOffroadWorldFrom(FaultyMap(), "test", nullptr, WorldOptions{});
  WorldOptions other;
  other.seed = 99;
  const WorldLayout c = BuildOffroadWorldFrom(FaultyMap(), "test", nullptr, other);
  EXPECT_EQ(heightsOf(a), heightsOf(b));
  EXPECT_NE(heightsOf(a), heightsOf(c));
  ASSERT_EQ(a.pickupSpots.size(), b.pickupSpots.size());
  for (size_t i = 0; i < a.pickupSpots.size(); ++i) EXPECT_EQ(a.pickupSpots[i], b.pickupSpots[i]);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh
