/*
 * Three thin entry points call one Build with flags for night and for an aerial view, and it
 * assembles the scene in order: weather look and sky light, the off-road world, a bus, traffic,
 * and a camera. The layout returned by the world builder feeds what follows, supplying the bus's
 * start pose and the road network and map name for the traffic. The bus may be missing, and the
 * traffic and the follow camera are then given a null player and target.
 */
#include "content/world/offroad/OffroadPreviewScene.h"

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCheckCamera.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/world/offroad/OffroadWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

void Build(bool nightScene, bool aerial) {
  // The night scene forces night, while the other two still follow the menu's choice, so the day
  // scene can come out dark. Rain comes from the menu alone.
  const bool night = nightScene || MainMenuManager::SelectedDayNightCycle ==
                                       UiWeatherSelection::DayNightCycle::Night;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  GameObject* root = GameObject::Create("OffroadPreview");
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  AddSkyLight(root->transform, night, 0.9f, {45.0f, -35.0f, 0.0f});

  WorldOptions options;
  options.night = night;
  options.rainy = rainy;
  const WorldLayout world = BuildOffroadWorld(root->transform, options);

  GameObject* bus = nullptr;
  if (world.freeDriveStarts.empty()) {
    Log::Warning("Offroad preview: the map has no free-drive start, so no bus");
  } else {
    GameObject* registry = GameObject::Create("_TorvSceneManager");
    auto* scenes = registry->AddComponent<Torv_SceneManager>();
    // --seed picks the start, so each seed looks at another part of the map.
    const int pick = Random::Generator().Range(0, static_cast<int>(world.freeDriveStarts.size()));
    const WorldPose& start = world.freeDriveStarts[static_cast<size_t>(pick)];
    // The bus is placed 0.4 m above the start pose rather than level with it.
    bus = Engine::Current().Instantiate(BusPrefab("CityBus"),
                                        start.position + Vector3(0.0f, 0.4f, 0.0f),
                                        Quaternion::AngleAxis(start.yaw, Vector3::Up()));
    if (bus) scenes->RegisterPlayer(bus->transform);
  }

  GameObject* traffic = GameObject::Create("Traffic", root->transform);
  // Kept inactive while the manager's fields are filled in, so that it is switched on only once
  // network, player and lights are set.
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->network = world.roads;
  manager->mapName = world.mapName;
  manager->player = bus ? bus->transform : nullptr;
  manager->allLightsOn = night;
  traffic->SetActive(true);

  GameObject* cameraObject = GameObject::Create("Main Camera", root->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 1200.0f;
  if (aerial) {
    // Over the west bank, looking across a bridge to Dunmore and the eastern hills.
    cameraObject->transform->SetPosition({170.0f, 110.0f, -300.0f});
    // The direction is target minus position: (330, 0, -60) - (170, 110, -300) = (160, -110, 240),
    // a downward look. The camera must therefore be positioned first.
    cameraObject->transform->SetForward(Vector3(330.0f, 0.0f, -60.0f) -
                                        cameraObject->transform->Position());
    // The aerial camera stays fixed, so it gets no follow component.
    return;
  }
  auto* follow = cameraObject->AddComponent<TrafficCheckCamera>();
  follow->target = bus ? bus->transform : nullptr;
  follow->distance = 22.0f;
  follow->height = 9.0f;
}

}  // namespace

void BuildOffroadPreviewScene(Scene&) {
  Build(false, false);
}
void BuildOffroadPreviewNightScene(Scene&) {
  Build(true, false);
}
void BuildOffroadPreviewAerialScene(Scene&) {
  Build(false, true);
}

}  // namespace wh
