/*
 * Turns map data into a playable world in two stages. The map, road network, ground, tracks,
 * villages and layout are made at once, because the caller gets the layout back; terrain, river,
 * scatter, fences and stop props are queued as SceneBuild steps. Those steps hold the map, ground
 * and network through shared pointers, so the data outlives the call that queued them. Problems
 * found on the way are gathered and logged as warnings instead of stopping the build.
 */
#include "content/world/offroad/OffroadWorld.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/world/WorldLayout.h"
#include "content/world/city/CityFurniture.h"
#include "content/world/offroad/OffroadFences.h"
#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadLayout.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/offroad/OffroadRiver.h"
#include "content/world/offroad/OffroadScatter.h"
#include "content/world/offroad/OffroadTracks.h"
#include "content/world/offroad/OffroadVillagePaths.h"
#include "content/world/offroad/OffroadVillages.h"
#include "content/world/offroad/TerrainChunks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/physics/TerrainCollider.h"

namespace wh {
namespace {

// The collider and the visible chunks are made from the same heights, so what is seen and what is
// driven on agree.
void BuildTerrain(Transform* root, const OffroadMap& map, const OffroadGround& ground) {
  GameObject* terrain = GameObject::Create("Terrain", root);
  terrain->transform->SetLocalPosition(ground.Origin());
  auto* collider = terrain->AddComponent<TerrainCollider>();
  collider->SetHeights(ground.Heights());
  collider->SetSharedMaterial(OffroadGroundKinds::Get().grass);
  TerrainChunkOptions options;
  options.seed = map.seed;
  if (map.hasRiver) options.wetBelow = map.river.level + 0.6f;
  // The origin is zero here because the terrain object already stands at the ground's origin;
  // passing it again would shift the chunks twice.
  TerrainChunks::Build(terrain->transform, *ground.Heights(), Vector3::Zero(), options);
}

// A bench, a bin and a sign at each stop's platform, the knockable kind the city's streets have
// (a bus that clips a stop knocks them loose and they come back once it has gone).
void BuildStopProps(Transform* root, const std::vector<WorldStop>& stops,
                    const OffroadGround& ground) {
  GameObject* props = GameObject::Create("StopProps", root);
  for (const WorldStop& stop : stops) {
    const float yaw = stop.bus.yaw;
    const float rad = yaw * 0.0174532925f;
    const Vector3 along{std::sin(rad), 0.0f, std::cos(rad)};
    // Points from the bus towards the platform and puts the props 1.2 m beyond the platform's
    // point, away from the bus.
    const Vector3 out = (stop.platform - stop.bus.position).Normalized() * 1.2f;
    // Steps along the bus's heading, then takes the ground height at that spot, so props on a
    // slope each stand on their own ground. At yaw 0 the bench is 2.5 m towards -z and the sign 3
    // m towards +z.
    const auto at = [&](float metresAlong) {
      Vector3 p = stop.platform + out + along * metresAlong;
      p.y = ground.HeightAt(p.x, p.z);
      return p;
    };
    // The bench faces the track.
    CityFurniture::Prop(CityPropKind::Bench, props->transform, at(-2.5f), yaw - 90.0f);
    CityFurniture::Prop(CityPropKind::Bin, props->transform, at(0.5f), yaw);
    CityFurniture::Prop(CityPropKind::Sign, props->transform, at(3.0f), yaw);
  }
}

}  // namespace

WorldLayout BuildOffroadWorldFrom(const nlohmann::json& data, const std::string& mapName,
                                  Transform* parent, const WorldOptions& options) {
  std::vector<std::string> problems;
  OffroadMap map = OffroadMap::Read(data, mapName, problems);
  // Seed 1 leaves the map's own seed alone; another is mixed in, so 12 with 5 becomes 9. This has
  // to come before the ground and villages, which are built from the map after it has become
  // const.
  if (options.seed != 1) map.seed ^= options.seed;
  RoadMapResult roads;
  try {
    roads = RoadMapLoader::Load(map.roadMap, mapName);
  } catch (const nlohmann::json::exception& e) {
    // The road package trusts some values' kinds; a map that breaks that loses its tracks, not
    // the game.
    roads = RoadMapResult{};
    roads.problems.push_back(fmt::format(
        "map '{}': the tracks could not be read ({}); the map has none", mapName, e.what()));
  }
  problems.insert(problems.end(), roads.problems.begin(), roads.problems.end());
  // The network is moved out of the load result, so roads.network must not be read after this.
  auto network = std::make_shared<RoadNetwork>(std::move(roads.network));

  WorldLayout layout;
  layout.mapName = mapName;
  layout.root = GameObject::Create("Offroad", parent);
  Transform* root = layout.root->transform;
  auto shared = std::make_shared<const OffroadMap>(std::move(map));
  auto ground = std::make_shared<const OffroadGround>(OffroadGround::Build(*shared, *network));
  // The ground is built from the network first, then the lanes are raised onto it. The layout
  // shares this same network object, so its users get the raised lanes.
  OffroadTracks::LiftLanes(*network, *ground);
  layout.roads = network;

  // Half the map less 55 % of the ridge's width: a size of 2000 with a ridge of 100 gives 945. The
  // layout's bounds, the scatter and the edge fence all use this one value.
  const float inner = shared->size * 0.5f - shared->terrain.ridgeWidth * 0.55f;
  layout.minX = layout.minZ = -inner;
  layout.maxX = layout.maxZ = inner;

  // The track sets, the villages (which starts and stops keep out of) and the layout are what
  // the environment starts from, so they are made now; the rest follows a part at a time in
  // a scene load.
  const OffroadTrackSets sets =
      OffroadTracks::Build(root, *network, *shared, *ground, options.rainy);
  layout.dryRoads = sets.dry;
  layout.rainyRoads = sets.rainy;
  auto buildings = std::make_shared<const std::vector<BuildingFootprint>>(OffroadVillages::Build(
      GameObject::Create("Villages", root)->transform, *shared, *ground, options.night));
  OffroadLayout(*shared, *network, *ground, *buildings, problems).Fill(root, layout);
  OffroadVillagePaths::Add(*shared, *ground, *buildings, layout.walkways);
  layout.trafficDensity = shared->trafficDensity;
  // Logged after the layout is filled, since that step may add problems of its own.
  for (const std::string& p : problems) Log::Warning("{}", p);

  // Captures are by value: the shared pointers keep the data alive, while root is a plain pointer,
  // so the scene object must still exist when the step runs.
  SceneBuild::Then([root, shared, ground] { BuildTerrain(root, *shared, *ground); });
  SceneBuild::Then([root, shared, ground, network, mapName, count = buildings->size(),
                    stops = layout.stops.size()] {
    const int bridges = OffroadRiver::Build(root, *shared, *network, *ground);
    Log::Info("map '{}': {} tracks, {} bridges, {} buildings, {} stops", mapName,
              network->RoadLaneCount() / 2, bridges, count, stops);
  });
  // The y of these vectors carries the world's z.
  SceneBuild::Then([root, shared, ground, buildings, min = Vector2(layout.minX, layout.minZ),
                    max = Vector2(layout.maxX, layout.maxZ), mapName] {
    const ScatterCount nature =
        OffroadScatter::Build(root, *shared, *ground, *buildings, min.x, max.x, min.y, max.y);
    Log::Info("map '{}': {} trees, {} bushes, {} rocks", mapName, nature.trees, nature.bushes,
              nature.rocks);
  });
  // The stops are copied, because the layout itself is handed to the caller.
  SceneBuild::Then([root, shared, ground, stops = layout.stops, inner] {
    OffroadFences::Build(root, *shared, *ground);
    OffroadFences::BuildEdge(root, *ground, -inner, inner, -inner, inner);
    BuildStopProps(root, stops, *ground);
  });
  return layout;
}

// When the file cannot be loaded an empty object goes through the same build, so the caller still
// gets a layout with a root object and the reason is in the log.
WorldLayout BuildOffroadWorld(Transform* parent, const WorldOptions& options) {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::string reason;
  auto data = loader.LoadContentJson(fmt::format("maps/{}", kOffroadMapName), &reason);
  if (!data) {
    Log::Warning("map '{}': {}; the world is empty", kOffroadMapName, reason);
    data = nlohmann::json::object();
  }
  return BuildOffroadWorldFrom(*data, kOffroadMapName, parent, options);
}

}  // namespace wh
