// The preview scenes: the city world, a sun or moon, the bus, traffic and lights, a camera.
#include "content/world/city/CityPreviewScene.h"

#include <fmt/format.h>

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCheckCamera.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/world/city/CityTerrain.h"
#include "content/world/city/CityWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/packages/traffic/TrafficLightsGroup.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Replaces the render world's settings as a whole, so anything set on them earlier is lost. Rain
// changes only the look; the sky light depends on night alone.
void BuildSky(Transform* root, bool night, bool rainy) {
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  AddSkyLight(root, night);
}

// Far layers drop out first: props and parked cars near, buildings much further.
Camera* MakeCamera(Transform* root, float farClip) {
  // Both scenes share this setup. The layer names must exist, because their numbers are used
  // directly as a bit shift and as array indices.
  GameObject* cameraObject = GameObject::Create("Main Camera", root);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = farClip;
  const Layers& layers = Engine::Current().GetLayers();
  // Clears just the Minimap layer's bit, so the camera goes on drawing the other layers in its
  // mask.
  camera->cullingMask &= ~(1u << layers.NameToLayer("Minimap"));
  camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Prop"))] = 150.0f;
  camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Obstacle"))] = 250.0f;
  camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Default"))] = 350.0f;
  camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Building"))] = 700.0f;
  return camera;
}

// Common ground of both scenes: reads the menu's time and weather choice, then builds the sky, the
// world and the traffic lights under `root`. The returned layout supplies the road network, bounds
// and start poses used afterwards.
WorldLayout BuildCity(Transform* root) {
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  BuildSky(root, night, rainy);
  WorldOptions options;
  options.night = night;
  options.rainy = rainy;
  WorldLayout layout = BuildCityWorld(root, options);
  GameObject* lights = GameObject::Create("_trafficLights", root);
  auto* signals = lights->AddComponent<TrafficLightsGroup>();
  // The network has to be set before BuildLamps runs. It is the same one the traffic manager is
  // given, so signals and cars refer to the same junctions.
  signals->network = layout.roads;
  signals->BuildLamps();
  return layout;
}

// Console commands for scripted looks at the world's edge: put the bus somewhere, and check that
// an object is still inside the world and on (not under) its ground.
void RegisterBusCommands(const WorldLayout& layout, const std::vector<CityHill>& hills) {
  // The commands outlive this call, so they hold copies of the hills and bounds and look objects
  // up by name each time they run.
  Console& console = Engine::Current().GetConsole();
  console.Register("city.bus", "city.bus X Z YAW: puts the bus there, standing",
                   [hills](const std::vector<std::string>& args) -> ConsoleResult {
                     GameObject* bus = GameObject::Find("CityBus");
                     float v[3] = {};
                     // All three numbers must parse before anything moves. A missing argument
                     // fails like a malformed one, and extra arguments are ignored.
                     for (size_t i = 0; i < 3; ++i) {
                       auto n = i < args.size() ? ParseFiniteFloat(args[i]) : std::nullopt;
                       if (!n) return {false, "city.bus: give X Z YAW as numbers"};
                       v[i] = *n;
                     }
                     if (!bus) return {false, "city.bus: no bus"};
                     // The arguments are X, Z, YAW, so v[1] is the z coordinate. The bus is put
                     // half a metre above the terrain height there.
                     const float y = CityTerrain(hills).HeightAt(v[0], v[1]) + 0.5f;
                     bus->transform->SetPositionAndRotation({v[0], y, v[1]},
                                                            Quaternion::Euler(0.0f, v[2], 0.0f));
                     // Without this the bus would carry its old speed and spin into the new place.
                     if (auto* body = bus->GetComponent<Rigidbody>()) {
                       body->SetVelocity(Vector3::Zero());
                       body->SetAngularVelocity(Vector3::Zero());
                     }
                     return {true, "bus placed"};
                   });
  const float minX = layout.minX, maxX = layout.maxX, minZ = layout.minZ, maxZ = layout.maxZ;
  console.Register(
      "city.inside", "city.inside NAME: fails unless NAME is inside the city and on its ground",
      [=](const std::vector<std::string>& args) -> ConsoleResult {
        GameObject* object = args.empty() ? nullptr : GameObject::Find(args[0]);
        if (!object) return {false, "city.inside: no such object"};
        const Vector3 p = object->transform->Position();
        // The bounds are exclusive: an object exactly on the border counts as outside.
        const bool inside = p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ;
        // Allows the object's origin to be up to a metre below the terrain: over ground at 3.0
        // anything above 2.0 passes.
        const bool above = p.y > CityTerrain(hills).HeightAt(p.x, p.z) - 1.0f;
        std::string where = fmt::format("{} at ({:.1f}, {:.1f}, {:.1f})", args[0], p.x, p.y, p.z);
        // Outside is tested first, so an object that is both outside and under the ground is
        // reported as outside.
        if (!inside) return {false, where + " is outside the city"};
        if (!above) return {false, where + " is under the ground"};
        return {true, where + " is inside the city"};
      });
}

}  // namespace

// Builds the city, puts the bus on the first start, registers the console commands, then adds
// traffic and the camera. The bus comes before the last two because both take its transform.
void BuildCityPreviewScene(Scene&) {
  GameObject* root = GameObject::Create("CityPreview");
  WorldLayout layout = BuildCity(root->transform);
  GameObject* bus = nullptr;
  // Without a start there is no bus. The scene is still built, with traffic and camera given a
  // null player and target.
  if (!layout.freeDriveStarts.empty()) {
    const WorldPose& start = layout.freeDriveStarts[0];
    GameObject* registry = GameObject::Create("_TorvSceneManager");
    auto* scenes = registry->AddComponent<Torv_SceneManager>();
    // Spawned 0.3 m above the start pose, turned to the pose's yaw. The result is checked for null
    // here and wherever it is used below.
    bus = Engine::Current().Instantiate(BusPrefab("CityBus"),
                                        start.position + Vector3{0.0f, 0.3f, 0.0f},
                                        Quaternion::Euler(0.0f, start.yaw, 0.0f));
    if (bus) scenes->RegisterPlayer(bus->transform);
  }
  // The hills must come from the map the world was built from, or the commands would measure
  // heights against different ground.
  RegisterBusCommands(layout, CityMap::LoadContent("city").hills);
  GameObject* traffic = GameObject::Create("Traffic", root->transform);
  // Held inactive while the manager is added and filled in, so that it becomes active with its
  // network, map name and player already set.
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->network = layout.roads;
  manager->mapName = layout.mapName;
  manager->player = bus ? bus->transform : nullptr;
  manager->allLightsOn =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  traffic->SetActive(true);
  // The 800 m far plane lies beyond the largest layer distance, 700 m for buildings, so the layer
  // distances decide when those objects drop out.
  Camera* camera = MakeCamera(root->transform, 800.0f);
  auto* follow = camera->gameObject->AddComponent<TrafficCheckCamera>();
  follow->target = bus ? bus->transform : nullptr;
}

// Only the city and a fixed camera: no bus, no traffic, and the layout is not kept.
void BuildCityPreviewAerialScene(Scene&) {
  GameObject* root = GameObject::Create("CityPreviewAerial");
  BuildCity(root->transform);
  Camera* camera = MakeCamera(root->transform, 2500.0f);
  // The camera stands about 1140 m from the origin on the map, so the layer distances of 150 to
  // 700 m set by MakeCamera would hide much of the town. Clearing them leaves the 2500 m far plane
  // as the limit.
  camera->layerCullDistances.fill(0.0f);
  camera->transform->SetPosition({-700.0f, 420.0f, -900.0f});
  // From (-700, -900) a yaw of 38 degrees points almost straight at the origin. At 32 degrees down
  // from 420 m, the view's centre meets level ground at height 0 about 670 m ahead.
  camera->transform->SetEulerAngles({32.0f, 38.0f, 0.0f});
  // For looking at one corner of the town closely in a scripted run.
  Engine::Current().GetConsole().Register(
      "city.look", "city.look X Y Z PITCH YAW: puts the preview camera there",
      [](const std::vector<std::string>& args) -> ConsoleResult {
        // Looks up the main camera when the command runs instead of capturing the one created
        // above, so it reports an error if there is none.
        Camera* camera = Camera::Main();
        if (!camera) return {false, "city.look: no camera"};
        float v[5] = {};
        for (size_t i = 0; i < 5; ++i) {
          auto n = i < args.size() ? ParseFiniteFloat(args[i]) : std::nullopt;
          if (!n) return {false, "city.look: give X Y Z PITCH YAW as numbers"};
          // Values are collected first and applied only once all five have parsed, so a bad
          // argument leaves the camera where it was.
          v[i] = *n;
        }
        camera->transform->SetPosition({v[0], v[1], v[2]});
        camera->transform->SetEulerAngles({v[3], v[4], 0.0f});
        return {true, "camera moved"};
      });
}

}  // namespace wh
