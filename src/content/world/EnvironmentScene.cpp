/*
 * Assembles a whole driving environment: sky, world, start-up objects, and the parts handed to
 * DrivingModeGpManager. The WorldLayout returned by the builder feeds nearly all later steps, so
 * the builder runs ahead of them. Sky, pickups, traffic, lights and minimap are left inactive and
 * passed on by pointer, while levels go over as prefabs. Weather comes from the main menu's
 * selection and the seed from the engine options; day or night is fixed by the registered scene.
 */
#include "content/world/EnvironmentScene.h"

#include <fmt/format.h>

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCarExtras.h"
#include "content/world/CashPickup.h"
#include "content/world/LevelTerminals.h"
#include "content/world/MinimapBuilder.h"
#include "content/world/RoadFollowDriver.h"
#include "content/world/WorldPedestrians.h"
#include "game/AnonObj.h"
#include "game/DrivingModeGpManager.h"
#include "game/PickDropLevel.h"
#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficLightsGroup.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Returns the same object, so a creation call can be wrapped in place.
GameObject* Inactive(GameObject* o) {
  o->SetActive(false);
  return o;
}

Quaternion Heading(float yaw) {
  return Quaternion::Euler(0.0f, yaw, 0.0f);
}

// Handed to the minimap as a function, not a pointer, so the bus is looked up when asked for; the
// result is null while there is no registry or no active bus.
Transform* FindPlayerBus() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activePlayerVehicle.Get() : nullptr;
}

GameObject* BuildSky(Transform* parent, bool night, bool rainy) {
  // Replaces the settings of the current render world at once, even though the caller then
  // switches the sky object off.
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  GameObject* sky = GameObject::Create("Sky", parent);
  AddSkyLight(sky->transform, night, rainy ? 0.6f : 0.9f);
  return sky;
}

Transform* BuildStartPoses(Transform* parent, const WorldLayout& world) {
  GameObject* poses = GameObject::Create("FreeRoamPositions", parent);
  int i = 0;
  for (const WorldPose& pose : world.freeDriveStarts) {
    GameObject* p = GameObject::Create(fmt::format("Start {}", i++), poses->transform);
    // A little above the road, so the bus settles onto its wheels.
    p->transform->SetPositionAndRotation(pose.position + Vector3{0, 0.5f, 0}, Heading(pose.yaw));
  }
  return poses->transform;
}

GameObject* BuildPickups(Transform* parent, const WorldLayout& world) {
  // The parent is switched off before the pickups go in, so none of them is active in the scene
  // while it is being put together.
  GameObject* items = Inactive(GameObject::Create("FreeRoamOnRoadItems", parent));
  for (const Vector3& spot : world.pickupSpots) BuildCashPickup(items->transform, spot);
  return items;
}

// A level template: the level's root with its PickDropLevel, the bus's start pose and its stops.
Prefab LevelTemplate(int index, const WorldLevelRoute& route, const std::vector<WorldStop>& all,
                     uint64_t seed) {
  // The start pose and the stops are copied because the prefab's lambda outlives the WorldLayout,
  // which is a local of BuildEnvironmentScene.
  const WorldPose start = route.start;
  std::vector<WorldStop> stops;
  // The route's order becomes the order of travel, since BuildLevelTerminals links each stop to
  // the next: {2, 0} visits all[2], then all[0]. Each index must lie within `all`.
  for (int i : route.stops) stops.push_back(all[static_cast<size_t>(i)]);
  return Prefab(fmt::format("Level {}", index), [index, start, stops, seed] {
    GameObject* level = GameObject::Create(fmt::format("Level {}", index));
    GameObject* pose = GameObject::Create("PlayerVehicleLevelStartPos", level->transform);
    pose->transform->SetPositionAndRotation(start.position + Vector3{0, 0.5f, 0},
                                            Heading(start.yaw));
    level->AddComponent<PickDropLevel>()->_playerVehicleLevelStartPos = pose->transform;
    BuildLevelTerminals(level, stops, seed);
    return level;
  });
}

GameObject* BuildTraffic(Transform* parent, const WorldLayout& world, uint64_t seed) {
  // Switched off before TrafficManager is added, so the network, density and seed below are set
  // before the object is ever active.
  GameObject* traffic = Inactive(GameObject::Create("Traffic", parent));
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->onCarBuilt = AddTrafficCarExtras;
  manager->network = world.roads;
  manager->mapName = world.mapName;
  manager->vehicleCount = world.trafficDensity;
  manager->seed = seed;
  return traffic;
}

GameObject* BuildTrafficLights(Transform* parent, const WorldLayout& world) {
  GameObject* lights = Inactive(GameObject::Create("TrafficLights", parent));
  auto* group = lights->AddComponent<TrafficLightsGroup>();
  group->network = world.roads;
  // Needs the network assigned above; the lamps are built now, while the group is still off.
  group->BuildLamps();
  return lights;
}

}  // namespace

void BuildEnvironmentScene(WorldBuilder builder, bool night) {
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  const uint64_t seed = Engine::Current().Options().seed;
  GameObject* root = GameObject::Create("Environment");
  Transform* r = root->transform;
  GameObject* sky = Inactive(BuildSky(r, night, rainy));

  WorldOptions options;
  options.night = night;
  options.rainy = rainy;
  WorldLayout world = builder(r, options);

  GameObject* anon = GameObject::Create("AnonObj", r);
  auto* start = anon->AddComponent<AnonObj>();
  start->_obj = sky;
  start->_rainyRoads = world.rainyRoads;
  start->_dryRoads = world.dryRoads;
  start->_freeRoamPos = BuildStartPoses(r, world);
  start->_freeRoamOnRoadItems = BuildPickups(r, world);

  DrivingModeGpManager::EnvironmentParts parts;
  // Both lists grow by one per level, so entry i of `_levelEnvParts` and of `parts.levels` belong
  // together. A level that hides nothing still adds an empty entry to keep them in line.
  for (size_t i = 0; i < world.levels.size(); ++i) {
    const WorldLevelRoute& route = world.levels[i];
    AnonObj::LevelEnvParts hidden;
    for (GameObject* o : route.hiddenObjects) hidden.Objs.push_back(o);
    start->_levelEnvParts.push_back(std::move(hidden));
    parts.levels.push_back(LevelTemplate(static_cast<int>(i), route, world.stops, seed));
  }
  // A world without roads still gets its levels, start poses, pickups and walkers; the traffic,
  // lights and map parts just stay unset.
  if (!world.roads) {
    Log::Warning("World {} has no road network: no traffic, lights or minimap", world.mapName);
  } else {
    parts.traffic = BuildTraffic(r, world, seed);
    parts.trafficLights = BuildTrafficLights(r, world);
    parts.map = Inactive(BuildMinimap(r, world.roads, nullptr, FindPlayerBus).root);
    auto* driver = GameObject::Create("RoadFollowDriver", r)->AddComponent<RoadFollowDriver>();
    driver->network = world.roads;
    driver->minX = world.minX;
    driver->maxX = world.maxX;
    driver->minZ = world.minZ;
    driver->maxZ = world.maxZ;
  }
  parts.pedestrians.push_back(BuildWorldPedestrians(r, world));
  // With no manager the scene still stands, but the level templates are dropped and nothing here
  // wakes the inactive groups.
  if (DrivingModeGpManager* manager = DrivingModeGpManager::Instance()) {
    manager->AttachEnvironment(std::move(parts));
  }
}

void RegisterEnvironmentScenes(Engine& engine, WorldBuilder city, WorldBuilder offroad) {
  SceneManager& scenes = engine.Scenes();
  // Each lambda keeps its own copy of the builder and runs when the scene is built, so the weather
  // is read then, not at registration.
  scenes.Register(GameScenes::kCitySceneDay,
                  [city](Scene&) { BuildEnvironmentScene(city, false); });
  scenes.Register(GameScenes::kCitySceneNight,
                  [city](Scene&) { BuildEnvironmentScene(city, true); });
  scenes.Register(GameScenes::kOffroadSceneDay,
                  [offroad](Scene&) { BuildEnvironmentScene(offroad, false); });
  scenes.Register(GameScenes::kOffroadSceneNight,
                  [offroad](Scene&) { BuildEnvironmentScene(offroad, true); });
}

}  // namespace wh
