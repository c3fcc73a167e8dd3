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
  CityTerrain terrain(map.hills);
  terrain.LiftNetwork(*map.roads);
  CityBlocks blocks(map, terrain);
  std::vector<CityBuilding> buildings = blocks.Plan(options.seed);
  CityPlanner planner(map, terrain, buildings, problems);

  WorldLayout layout;
  layout.mapName = map.name;
  layout.roads = map.roads;
  layout.stops = planner.Stops();
  layout.freeDriveStarts = planner.Starts();
  layout.levels = planner.Levels(layout.stops);
  layout.pickupSpots = planner.Pickups(options.seed, kPickupCount, layout.stops);
  layout.trafficDensity = map.trafficDensity;
  layout.minX = map.minX, layout.maxX = map.maxX, layout.minZ = map.minZ, layout.maxZ = map.maxZ;
  if (layout.freeDriveStarts.empty()) {
    problems.push_back(fmt::format("map '{}': no free-drive start pose on any road", map.name));
  }

  GameObject* root = GameObject::Create("City", parent);
  layout.root = root;
  GameObject* statics = GameObject::Create("Static", root->transform);
  GameObject* dry = GameObject::Create("_dryRoads", root->transform);
  GameObject* wet = GameObject::Create("_rainyRoads", root->transform);
  GameObject* props = GameObject::Create("Props", root->transform);
  GameObject* lights = GameObject::Create("Street Lights", root->transform);

  terrain.BuildGround(statics->transform, map.minX, map.maxX, map.minZ, map.maxZ);
  CityStreets(map, terrain)
      .Build(statics->transform, dry->transform, wet->transform, layout.walkways);
  blocks.Build(buildings, statics->transform, options.night);
  CityFurniture furniture(map, terrain, options.seed, options.night);
  furniture.BuildStreetLights(statics->transform, lights->transform);
  furniture.BuildStops(statics->transform, layout.stops);
  furniture.BuildProps(props->transform, layout.stops);
  GameObject* trees = GameObject::Create("Trees", root->transform);
  CityLots(map, terrain, options.seed)
      .Build(statics->transform, props->transform, trees->transform);
  furniture.BuildStreetTrees(trees->transform, buildings, layout.stops);
  AddLevelCones(layout, props->transform);
  BuildGroundEdge(root->transform, map.minX, map.maxX, map.minZ, map.maxZ);

  CityGroundGrip::AddTable(dry->transform, false);
  CityGroundGrip::AddTable(wet->transform, true);
  StaticBatch::Result posts;
  if (Transform* group = statics->transform->Find("Street Lights"))
    posts = StaticBatch::Combine(*group->gameObject, kLightsCell, kLightsBoxesBeyond);
  StaticBatch::Result batched = StaticBatch::Combine(*statics, kBatchCell);
  StaticBatch::Result roads = StaticBatch::Combine(*dry, kBatchCell);
  StaticBatch::Combine(*wet, kBatchCell);
  Log::Info("map '{}': {} buildings; {} objects batched into {} chunks, roads into {}", map.name,
            buildings.size(), posts.objectsMerged + batched.objectsMerged + roads.objectsMerged,
            posts.chunks + batched.chunks, roads.chunks);
  // Both sets stay in the world; the weather picks one and the environment may switch later.
  dry->SetActive(!options.rainy);
  wet->SetActive(options.rainy);
  layout.dryRoads = dry;
  layout.rainyRoads = wet;

  for (const std::string& p : problems) Log::Warning(p);
  if (report) {
    report->buildings = std::move(buildings);
    report->problems = std::move(problems);
  }
  return layout;
}

}  // namespace wh
