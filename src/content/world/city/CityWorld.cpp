// Builds the city in the order its parts depend on: the map, the ground and its lifted lanes,
// the buildings (which starts and stops must keep out of), the layout, then the objects, and
// last the static batching of everything that never moves.
#include "content/world/city/CityWorld.h"

#include <fmt/format.h>

#include "content/vehicles/GroundEdge.h"
#include "content/world/city/CityFurniture.h"
#include "content/world/city/CityGroundGrip.h"
#include "content/world/city/CityLots.h"
#include "content/world/city/CityPlanner.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuild.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/render/StaticBatch.h"

namespace wh {
namespace {

constexpr const char* kMapName = "city";
constexpr int kPickupCount = 40;
// Batching cells: the whole town is a few hundred thousand triangles, so few large chunks
// (fewer draws) beat fine culling.
constexpr float kBatchCell = 400.0f;
// Street lights stand in hundreds along every street: in smaller cells, those out of sight or
// far from the sun's shadow map drop out, and far ones draw (and cast) as boxes.
constexpr float kLightsCell = 200.0f;
constexpr float kLightsBoxesBeyond = 120.0f;

// A few cones on the platform edge of a level's first stop, there in every other level and
// hidden while that level is played.
void AddLevelCones(WorldLayout& layout, Transform* props) {
  for (size_t i = 0; i < layout.levels.size(); ++i) {
    WorldLevelRoute& route = layout.levels[i];
    const WorldStop& stop = layout.stops[static_cast<size_t>(route.stops[0])];
    GameObject* group = GameObject::Create(fmt::format("Level {} Cones", i + 1), props);
    const float yaw = stop.bus.yaw * 0.0174532925f;
    const Vector3 along{std::sin(yaw), 0.0f, std::cos(yaw)};
    for (int c = -1; c <= 1; ++c) {
      Vector3 at = stop.platform + along * (3.0f * static_cast<float>(c));
      at.y -= 0.15f;
      CityFurniture::Prop(CityPropKind::Cone, group->transform, at, 0.0f);
    }
    route.hiddenObjects.push_back(group);
  }
}

// The town's parts that the build's steps share.
struct CityParts {
  CityParts(CityMap m, const WorldOptions& o)
      : map(std::move(m)),
        options(o),
        terrain(map.hills),
        blocks(map, terrain),
        furniture(map, terrain, o.seed, o.night) {}
  CityMap map;
  WorldOptions options;
  CityTerrain terrain;
  CityBlocks blocks;
  CityFurniture furniture;
  std::vector<CityBuilding> buildings;
  std::vector<WorldStop> stops;
  Transform* root = nullptr;
  Transform* statics = nullptr;
  Transform* dry = nullptr;
  Transform* wet = nullptr;
  Transform* props = nullptr;
  Transform* trees = nullptr;
};

// One step per part, so that a scene load spreads the town over frames; each step is a few
// milliseconds to a few tens of them. Batching comes last, over everything built before.
void BuildCityParts(const std::shared_ptr<CityParts>& city) {
  SceneBuild::Then([city] {
    city->terrain.BuildGround(city->statics, city->map.minX, city->map.maxX, city->map.minZ,
                              city->map.maxZ);
  });
  SceneBuild::Then(
      [city] { city->blocks.Build(city->buildings, city->statics, city->options.night); });
  SceneBuild::Then([city] {
    city->furniture.BuildStreetLights(city->statics, city->root->Find("Street Lights"),
                                      city->stops);
    city->furniture.BuildStops(city->statics, city->stops);
    city->furniture.BuildProps(city->props, city->stops);
  });
  SceneBuild::Then([city] {
    city->trees = GameObject::Create("Trees", city->root)->transform;
    CityLots(city->map, city->terrain, city->options.seed)
        .Build(city->statics, city->props, city->trees);
  });
  SceneBuild::Then([city] {
    city->furniture.BuildStreetTrees(city->trees, city->buildings, city->stops);
    BuildGroundEdge(city->root, city->map.minX, city->map.maxX, city->map.minZ, city->map.maxZ);
    CityGroundGrip::AddTable(city->dry, false);
    CityGroundGrip::AddTable(city->wet, true);
  });
  SceneBuild::Then([city] {
    StaticBatch::Result posts;
    if (Transform* group = city->statics->Find("Street Lights"))
      posts = StaticBatch::Combine(*group->gameObject, kLightsCell, kLightsBoxesBeyond);
    StaticBatch::Result batched = StaticBatch::Combine(*city->statics->gameObject, kBatchCell);
    Log::Info("map '{}': {} buildings; {} objects batched into {} chunks", city->map.name,
              city->buildings.size(), posts.objectsMerged + batched.objectsMerged,
              posts.chunks + batched.chunks);
  });
  SceneBuild::Then([city] {
    StaticBatch::Result roads = StaticBatch::Combine(*city->dry->gameObject, kBatchCell);
    StaticBatch::Combine(*city->wet->gameObject, kBatchCell);
    Log::Info("map '{}': roads batched into {} chunks", city->map.name, roads.chunks);
  });
}

}  // namespace

WorldLayout BuildCityWorld(Transform* parent, const WorldOptions& options) {
  return BuildCityWorld(parent, options, CityMap::LoadContent(kMapName));
}

WorldLayout BuildCityWorld(Transform* parent, const WorldOptions& options, CityMap map,
                           CityBuildReport* report) {
  std::vector<std::string> problems = std::move(map.problems);
  // The lanes are lifted onto the hills below: work on a copy, so a map read once can build
  // many worlds alike.
  map.roads = std::make_shared<RoadNetwork>(*map.roads);
  // What the build's later steps share; they run in later frames of a scene load.
  auto city = std::make_shared<CityParts>(std::move(map), options);
  city->terrain.LiftNetwork(*city->map.roads);
  city->buildings = city->blocks.Plan(options.seed);
  CityPlanner planner(city->map, city->terrain, city->buildings, problems);

  WorldLayout layout;
  layout.mapName = city->map.name;
  layout.roads = city->map.roads;
  layout.stops = planner.Stops();
  layout.freeDriveStarts = planner.Starts();
  layout.levels = planner.Levels(layout.stops);
  layout.pickupSpots = planner.Pickups(options.seed, kPickupCount, layout.stops);
  layout.trafficDensity = city->map.trafficDensity;
  layout.minX = city->map.minX, layout.maxX = city->map.maxX;
  layout.minZ = city->map.minZ, layout.maxZ = city->map.maxZ;
  if (layout.freeDriveStarts.empty()) {
    problems.push_back(
        fmt::format("map '{}': no free-drive start pose on any road", city->map.name));
  }
  for (const std::string& p : problems) Log::Warning(p);
  if (report) {
    report->buildings = city->buildings;
    report->problems = std::move(problems);
  }

  GameObject* root = GameObject::Create("City", parent);
  layout.root = root;
  city->root = root->transform;
  city->statics = GameObject::Create("Static", root->transform)->transform;
  GameObject* dry = GameObject::Create("_dryRoads", root->transform);
  GameObject* wet = GameObject::Create("_rainyRoads", root->transform);
  city->dry = dry->transform;
  city->wet = wet->transform;
  city->props = GameObject::Create("Props", root->transform)->transform;
  GameObject::Create("Street Lights", root->transform);
  city->stops = layout.stops;
  // Both sets stay in the world; the weather picks one and the environment may switch later.
  dry->SetActive(!options.rainy);
  wet->SetActive(options.rainy);
  layout.dryRoads = dry;
  layout.rainyRoads = wet;

  // The walkways and the level templates' hidden cones are part of the layout, so they are
  // made now; the rest of the town follows a part at a time.
  CityStreets(city->map, city->terrain)
      .Build(city->statics, city->dry, city->wet, layout.walkways, layout.crossings);
  AddLevelCones(layout, city->props);
  BuildCityParts(city);
  return layout;
}

}  // namespace wh
