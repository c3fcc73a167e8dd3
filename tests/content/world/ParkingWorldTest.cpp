// The parking grounds and their levels: every level of the content file can be done by a 12 m
// bus (nothing on the bay or the start, a clear way, all inside the walls), the scenery is the
// same for a seed, the walls stop a bus leaving, and bad data is named down to its field.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/world/parking/ParkingGrounds.h"
#include "content/world/parking/ParkingLevelObjects.h"
#include "content/world/parking/ParkingMapReader.h"
#include "content/world/parking/ParkingReach.h"
#include "content/world/parking/ParkingScenery.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace wh {
namespace {

// Reads the file afresh on each call, so a test may damage its copy freely. If the content can't
// be loaded the result is an empty object, which then shows up as failed level counts instead of
// an exception.
nlohmann::json MapData() {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  return loader.LoadContentJson("maps/parking").value_or(nlohmann::json::object());
}

// Problems are handed back beside the map, not instead of it: the bad-data test relies on still
// getting the levels that could be read.
ParkingMap ReadMap(const nlohmann::json& data, std::vector<std::string>& problems) {
  return ParkingMapReader::Read(data, "parking", problems);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Matches on part of a line, so an expected text can be just the level and field and needn't
// repeat the whole message.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(ParkingWorldTest, EveryLevelCanBeDoneByATwelveMetreBus) {
  std::vector<std::string> problems;
  const ParkingMap map = ReadMap(MapData(), problems);
  // Not fatal, so the reader's own messages are printed before a wrong level count below ends the
  // test.
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  ASSERT_EQ(map.busParking.size(), 10u);
  ASSERT_EQ(map.steeringOnlyParking.size(), 10u);
  // The scenery stays off the practice area whatever the seed, so any seed fits every level.
  for (uint64_t seed : {map.seed, uint64_t{7}}) {
    const ParkingSceneryPlan scenery = ParkingScenery::Plan(map, seed);
    for (auto mode :
         {UiModeSelection::Modes::BusParking, UiModeSelection::Modes::SteeringOnlyParking}) {
      for (const ParkingLevelLayout& level : map.Levels(mode)) {
        // The scenery goes in as extra obstacles, so a level is judged with the parked vehicles
        // and other props that this seed puts around it.
        const auto faults = ParkingReach::Problems(map, level, scenery.obstacles);
        EXPECT_TRUE(faults.empty()) << level.name << " (seed " << seed << "):\n" << Joined(faults);
        // Only a parking mode whose bus can reverse asks for tail-in parking.
        if (mode == UiModeSelection::Modes::SteeringOnlyParking) {
          EXPECT_FALSE(level.reverseIn) << level.name;
        }
      }
    }
  }
}

TEST(ParkingWorldTest, TheReachCheckSeesWhatBlocksALevel) {
  // A small made-up level: the way runs 40 m along +z from (0, -30), then turns towards +x into a
  // bay centred on (20, 10). With yaw 90 the bay's 14 m length lies along x, so it covers x 13 to
  // 27 and z 8 to 12.
  ParkingMap map;
  map.lot = {-90, 90, -70, 70};
  map.practice = {-60, 60, -50, 36};
  ParkingLevelLayout level;
  level.name = "fixture";
  level.start = {{0, 0, -30}, 0};
  level.spot = {{20, 0, 10}, 90, 4.0f, 14.0f};
  level.waypoints = {{0, -30}, {0, 10}, {20, 10}};
  // The bare fixture has to be free of faults first, or a case below could pass on a fault that
  // was there without its obstacle.
  ASSERT_TRUE(ParkingReach::Problems(map, level, {}).empty());
  struct Case {
    const char* what;
    ParkingObstacle obstacle;
    const char* expected;
  };
  // Each obstacle is placed to break one rule. The cone at (24, 11.5), for example, is 4 m along
  // and 1.5 m across from the bay's centre, inside its half length of 7 and half width of 2; the
  // barrier at x 95 is past the lot's edge at 90.
  const Case cases[] = {
      {"a cone in the bay", {ParkingObstacleKind::Cone, {24, 0, 11.5f}}, "stands on the spot"},
      {"a car over the start", {ParkingObstacleKind::ParkedCar, {1.5f, 0, -34}}, "on the start"},
      {"a bus across the corner", {ParkingObstacleKind::ParkedBus, {-2, 0, 14}, 90}, "blocks"},
      {"a bollard by the way", {ParkingObstacleKind::Bollard, {1.5f, 0, -10}}, "blocks the way"},
      {"a barrier past the walls", {ParkingObstacleKind::Barrier, {95, 0, 0}}, "outside the walls"},
  };
  for (const Case& c : cases) {
    // One obstacle at a time, so the fault looked for can be put down to it. Further faults in the
    // list don't fail the case.
    const auto faults = ParkingReach::Problems(map, level, {c.obstacle});
    EXPECT_TRUE(AnyContains(faults, c.expected)) << c.what << ":\n" << Joined(faults);
  }
  // A bollard just clear of the bus's side leaves the way open.
  EXPECT_TRUE(
      ParkingReach::Problems(map, level, {{ParkingObstacleKind::Bollard, {1.8f, 0, -10}}}).empty());
  // Changes the shared fixture, so it has to come after the checks that need a clear way. The
  // point at z 40 is past the practice area's 36 but well within the lot's 70, which keeps this
  // apart from the walls check.
  level.waypoints = {{0, -30}, {0, 40}, {20, 10}};
  EXPECT_TRUE(AnyContains(ParkingReach::Problems(map, level, {}), "leaves the practice area"));
}

TEST(ParkingWorldTest, SceneryIsTheSameForASeedAndKeepsOffThePracticeArea) {
  std::vector<std::string> problems;
  const ParkingMap map = ReadMap(MapData(), problems);
  const ParkingSceneryPlan a = ParkingScenery::Plan(map, 11), b = ParkingScenery::Plan(map, 11);
  const ParkingSceneryPlan c = ParkingScenery::Plan(map, 12);
  // Fatal, because the loop below indexes b by a's size.
  ASSERT_EQ(a.obstacles.size(), b.obstacles.size());
  // Differing counts already settle it, and they also keep the loop from reading c, whose list may
  // then be shorter than a's.
  bool differs = a.obstacles.size() != c.obstacles.size();
  for (size_t i = 0; i < a.obstacles.size(); ++i) {
    EXPECT_EQ(a.obstacles[i].position, b.obstacles[i].position);
    EXPECT_EQ(a.obstacles[i].variant, b.obstacles[i].variant);
    if (!differs && (a.obstacles[i].position != c.obstacles[i].position ||
                     a.obstacles[i].variant != c.obstacles[i].variant)) {
      differs = true;
    }
  }
  EXPECT_TRUE(differs) << "another seed parks the same vehicles in the same bays";
  int buses = 0;
  const ParkingRect& p = map.practice;
  // The rectangle as an unturned box: centre, yaw, half sizes. An area of x -60 to 60 and z -50 to
  // 36 gives centre (0, -7) and half sizes 60 by 43.
  const ParkingBox practice{{0.5f * (p.minX + p.maxX), 0.5f * (p.minZ + p.maxZ)},
                            0.0f,
                            {0.5f * (p.maxX - p.minX), 0.5f * (p.maxZ - p.minZ)}};
  for (const ParkingObstacle& o : a.obstacles) {
    buses += o.kind == ParkingObstacleKind::ParkedBus;
    EXPECT_FALSE(ParkingReach::Footprint(o).Overlaps(practice))
        << "scenery at (" << o.position.x << ", " << o.position.z << ")";
    // Tests the whole footprint, so a vehicle whose centre is inside but whose end pokes through a
    // wall fails too.
    EXPECT_TRUE(ParkingReach::Footprint(o).Inside(map.lot));
  }
  EXPECT_GE(buses, 5);
  EXPECT_GE(a.lamps.size(), 10u);
}

TEST(ParkingWorldTest, TheWallsHoldEveryLevelIn) {
  // Muted only while the grounds are built. It is switched back on before the first ASSERT, which
  // would leave the test early and keep later tests silent.
  Log::SetConsoleEnabled(false);
  Engine engine;
  std::vector<std::string> problems;
  const ParkingMap map = ReadMap(MapData(), problems);
  ParkingGrounds::Build(nullptr, map, WorldOptions{});
  engine.RunFrame();
  Log::SetConsoleEnabled(true);
  // From each bay, rays a metre up in eight directions meet something solid before the lot
  // ends; the ground itself holds a bus up everywhere inside.
  for (const auto* levels : {&map.busParking, &map.steeringOnlyParking}) {
    for (const ParkingLevelLayout& level : *levels) {
      const Vector3 from = level.spot.centre + Vector3{0, 1, 0};
      for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees in radians, measured from +z towards +x: i = 2 gives the direction
        // (1, 0, 0).
        const float a = i * 0.785398f;
        RaycastHit hit;
        const Vector3 dir{std::sin(a), 0, std::cos(a)};
        // Fatal on a miss, since the collider is read from the hit straight after.
        ASSERT_TRUE(Physics::Raycast(from, dir, hit, 400.0f)) << level.name << " ray " << i;
        // A trigger reports an overlap without stopping anything, so hitting one would not show
        // that a wall is there.
        EXPECT_FALSE(hit.collider->isTrigger());
      }
      // Starts 1 m above the bay's centre and reaches 2 m, so the ground must lie no more than 1 m
      // below that centre.
      EXPECT_TRUE(Physics::Raycast(from, Vector3{0, -1, 0}, 2.0f)) << level.name;
    }
  }
  // Far out along the lot's diagonal the rays stop at the wall, not beyond the lot.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3{1, 0, 0}, hit, 400.0f));
  EXPECT_LE(hit.point.x, map.lot.maxX + 0.01f);
}

TEST(ParkingWorldTest, ALevelsObjectsCarryItsPosesSpotAndObstacles) {
  Engine engine;
  std::vector<std::string> problems;
  const ParkingMap map = ReadMap(MapData(), problems);
  // Levels are asked for from 0, so this is the third one, which the reader's messages call
  // "BusParking 3".
  const ParkingLevelLayout* level = map.Level(UiModeSelection::Modes::BusParking, 2);
  ASSERT_NE(level, nullptr);
  GameObject* root = ParkingLevelObjects::Build(nullptr, *level);
  Transform* start = root->transform->Find(ParkingLevelObjects::kStartPose);
  Transform* spot = root->transform->Find(ParkingLevelObjects::kSpot);
  Transform* obstacles = root->transform->Find(ParkingLevelObjects::kObstacles);
  ASSERT_TRUE(start && spot && obstacles &&
              root->transform->Find(ParkingLevelObjects::kCameraPose));
  EXPECT_NEAR(start->Position().x, level->start.position.x, 1e-4f);
  EXPECT_NEAR(spot->Forward().x, 1.0f, 1e-4f);  // this bay points along +x
  auto* volume = spot->GetComponent<BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger());
  // The bay's length is on the volume's local z because the spot's forward axis runs along the
  // bay.
  EXPECT_FLOAT_EQ(volume->size().z, level->spot.length);
  EXPECT_EQ(obstacles->Children().size(), level->obstacles.size());
  int knockable = 0, solid = 0;
  for (Transform* o : obstacles->Children()) {
    // The tag is looked at first, so a tagged obstacle counts as knockable even if it has a box
    // collider, and one with neither is left out of both counts.
    if (o->gameObject->CompareTag("Destructable")) {
      ++knockable;
    } else if (o->gameObject->GetComponent<BoxCollider>()) {
      ++solid;
    }
  }
  // These two counts, like the +x heading above, describe this level in the content file and have
  // to be changed along with it.
  EXPECT_EQ(knockable, 2);  // its two barriers
  EXPECT_EQ(solid, 2);      // its two buses
}

TEST(ParkingWorldTest, BadDataIsNamedAndTheRestLoads) {
  // The pointer counts levels from 0 and the messages from 1, so "/levels/BusParking/3" is
  // reported as "level BusParking 4". The count expected is 9 where the fault costs the level
  // itself, as a bad spot or start does, and 10 where the level is still loaded.
  struct Case {
    const char* what;
    const char* pointer;  // where in the file
    nlohmann::json value;
    const char* expected;
    size_t busLevels;
  };
  const Case cases[] = {
      {"a spot too narrow", "/levels/BusParking/3/spot/width", 1.0,
       "level BusParking 4: field 'spot.width'", 9},
      {"a start without a heading", "/levels/BusParking/0/start/yaw", "north",
       "level BusParking 1: field 'start.yaw': is not a number", 9},
      {"an unknown obstacle", "/levels/BusParking/1/obstacles/0/kind", "tree",
       "level BusParking 2: field 'obstacles[0].kind'", 10},
      {"a waypoint of one number", "/levels/BusParking/2/waypoints/0", nlohmann::json::array({4}),
       "level BusParking 3: field 'waypoints[0]'", 10},
      {"an unknown bus model", "/levels/BusParking/2/obstacles/1/model", "Tram",
       "level BusParking 3: field 'obstacles[1].model'", 10},
      {"a reversing point past the way", "/levels/BusParking/4/reverseFrom", 9,
       "level BusParking 5: field 'reverseFrom'", 10},
      {"a camera under the ground", "/levels/SteeringOnlyParking/0/camera/y", -3,
       "level SteeringOnlyParking 1: field 'camera.y'", 10},
      {"no levels of a mode", "/levels/BusParking", "none", "field 'levels.BusParking'", 0},
  };
  for (const Case& c : cases) {
    nlohmann::json data = MapData();
    // Indexing by pointer creates a member that isn't there, so a mistyped path adds a stray field
    // instead of throwing, and the case then fails on the missing message.
    data[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::vector<std::string> problems;
    const ParkingMap map = ReadMap(data, problems);
    EXPECT_TRUE(AnyContains(problems, "map 'parking'")) << c.what;
    EXPECT_TRUE(AnyContains(problems, c.expected)) << c.what << ":\n" << Joined(problems);
    EXPECT_EQ(map.busParking.size(), c.busLevels) << c.what;
    // Damage to one mode's list must leave the other's levels alone, and a bad camera doesn't cost
    // a level.
    EXPECT_EQ(map.steeringOnlyParking.size(), 10u) << c.what;
  }
  // A level left out keeps the others at their level numbers.
  nlohmann::json data = MapData();
  data["levels"]["BusParking"][3]["spot"] = "here";
  std::vector<std::string> problems;
  const ParkingMap map = ReadMap(data, problems);
  // The gap stays a null instead of closing up, so a level's number is not its position in the
  // busParking list once one has been dropped.
  EXPECT_EQ(map.Level(UiModeSelection::Modes::BusParking, 3), nullptr);
  ASSERT_NE(map.Level(UiModeSelection::Modes::BusParking, 4), nullptr);
  // Compared with the raw data's entry 4, which shows that the level after the gap was not moved
  // down by one.
  EXPECT_EQ(map.Level(UiModeSelection::Modes::BusParking, 4)->name,
            data["levels"]["BusParking"][4]["name"]);
}

}  // namespace
}  // namespace wh
