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
#include "content/world/offroad/OffroadVillages.h"
#include "content/world/offroad/TerrainChunks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/Transform.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/physics/TerrainCollider.h"

namespace wh {
namespace {

void BuildTerrain(Transform* root, const OffroadMap& map, const OffroadGround& ground) {
  GameObject* terrain = GameObject::Create("Terrain", root);
  terrain->transform->SetLocalPosition(ground.Origin());
  auto* collider = terrain->AddComponent<TerrainCollider>();
  collider->SetHeights(ground.Heights());
  collider->SetSharedMaterial(OffroadGroundKinds::Get().grass);
  TerrainChunkOptions options;
  options.seed = map.seed;
  if (map.hasRiver) options.wetBelow = map.river.level + 0.6f;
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
    const Vector3 out = (stop.platform - stop.bus.position).Normalized() * 1.2f;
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
  auto network = std::make_shared<RoadNetwork>(std::move(roads.network));

  WorldLayout layout;
  layout.mapName = mapName;
  layout.root = GameObject::Create("Offroad", parent);
  Transform* root = layout.root->transform;
  const OffroadGround ground = OffroadGround::Build(map, *network);
  OffroadTracks::LiftLanes(*network, ground);
  layout.roads = network;

  const float inner = map.size * 0.5f - map.terrain.ridgeWidth * 0.55f;
  layout.minX = layout.minZ = -inner;
  layout.maxX = layout.maxZ = inner;

  BuildTerrain(root, map, ground);
  const OffroadTrackSets sets = OffroadTracks::Build(root, *network, map, ground, options.rainy);
  layout.dryRoads = sets.dry;
  layout.rainyRoads = sets.rainy;
  const int bridges = OffroadRiver::Build(root, map, *network, ground);
  const std::vector<BuildingFootprint> buildings = OffroadVillages::Build(
      GameObject::Create("Villages", root)->transform, map, ground, options.night);
  const ScatterCount nature = OffroadScatter::Build(root, map, ground, buildings, layout.minX,
                                                    layout.maxX, layout.minZ, layout.maxZ);
  OffroadFences::Build(root, map, ground);
  OffroadFences::BuildEdge(root, ground, layout.minX, layout.maxX, layout.minZ, layout.maxZ);
  OffroadLayout(map, *network, ground, buildings, problems).Fill(root, layout);
  BuildStopProps(root, layout.stops, ground);
  layout.trafficDensity = map.trafficDensity;
  for (const std::string& p : problems) Log::Warning("{}", p);
  Log::Info(
      "map '{}': {} tracks, {} bridges, {} buildings, {} trees, {} bushes, {} rocks, {} stops",
      mapName, network->RoadLaneCount() / 2, bridges, buildings.size(), nature.trees, nature.bushes,
      nature.rocks, layout.stops.size());
  return layout;
}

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
