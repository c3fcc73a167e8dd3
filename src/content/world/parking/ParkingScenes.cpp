/*
 * Registers the parking scenes and builds them on request. The day and night scenes make the sky
 * and grounds and then pass them to a hook that can add to them, while the three preview scenes
 * also place a camera, a level and a bus without calling the hook. All of them use one map that is
 * read on first use, and take weather from the main menu's selection at the time they are built.
 * The previews that find a level also register two console commands for scripted checks.
 */
#include "content/world/parking/ParkingScenes.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCheckCamera.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/world/parking/ParkingGrounds.h"
#include "content/world/parking/ParkingLevelObjects.h"
#include "content/world/parking/ParkingMapReader.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberParsing.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

bool Rainy() {
  return MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
}

WorldOptions Options(bool night) {
  WorldOptions options;
  options.night = night;
  options.rainy = Rainy();
  options.seed = Engine::Current().Options().seed;
  return options;
}

// The map is read once per process; its levels are plain data every scene shares.
const ParkingMap& Map() {
  // Level pointers and the map pointer given to the hook refer into this object, so they stay
  // valid until the process ends. Later edits to the map file are not picked up while it runs.
  static const ParkingMap map = ParkingMapReader::Load();
  return map;
}

void BuildEnvironment(bool night, const ParkingEnvironmentHook& hook) {
  ParkingEnvironment env;
  env.map = &Map();
  env.root = GameObject::Create("Environment");
  RenderWorld::Current().Settings() = WeatherLook(night, Rainy());
  env.sky = GameObject::Create("Sky", env.root->transform);
  AddSkyLight(env.sky->transform, night, Rainy() ? 0.6f : 0.9f);
  env.grounds = ParkingGrounds::Build(env.root->transform, Map(), Options(night));
  // Runs last, when root, sky and grounds are all filled in. An empty hook is allowed and skipped.
  if (hook) hook(env);
}

// Falls back in two steps: a mode that is not a parking mode becomes BusParking, and a level
// number the map does not have becomes the first level of that mode. The result is null when the
// mode has no levels at all.
const ParkingLevelLayout* PreviewLevel() {
  UiModeSelection::Modes mode = MainMenuManager::SelectedMode;
  if (!UiModeSelection::IsParking(mode)) mode = UiModeSelection::Modes::BusParking;
  const ParkingLevelLayout* level = Map().Level(mode, MainMenuManager::LevelNo);
  if (!level && !Map().Levels(mode).empty()) level = &Map().Levels(mode).front();
  return level;
}

// Console commands for scripted looks at the grounds' edge: put the bus somewhere, and check
// that an object is still inside the walls and on the ground.
void RegisterPreviewCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register("parking.bus", "parking.bus X Z YAW: puts the bus there, standing",
                   [](const std::vector<std::string>& args) -> ConsoleResult {
                     float v[3] = {};
                     // All three numbers are parsed before the bus is looked up or moved, so a
                     // missing or malformed one leaves it where it was.
                     for (size_t i = 0; i < 3; ++i) {
                       auto n = i < args.size() ? ParseFiniteFloat(args[i]) : std::nullopt;
                       if (!n) return {false, "parking.bus: give X Z YAW as numbers"};
                       v[i] = *n;
                     }
                     GameObject* bus = GameObject::Find("CityBus");
                     if (!bus) return {false, "parking.bus: no bus"};
                     bus->transform->SetPositionAndRotation({v[0], 0.5f, v[1]},
                                                            Quaternion::Euler(0.0f, v[2], 0.0f));
                     // Moving the transform does not stop the body, so both velocities are
                     // cleared; otherwise the bus would carry its old motion into the new place.
                     if (auto* body = bus->GetComponent<Rigidbody>()) {
                       body->SetVelocity(Vector3::Zero());
                       body->SetAngularVelocity(Vector3::Zero());
                     }
                     return {true, "bus placed"};
                   });
  console.Register("parking.inside",
                   "parking.inside NAME: fails unless NAME is inside the walls, on the ground",
                   [](const std::vector<std::string>& args) -> ConsoleResult {
                     GameObject* object = args.empty() ? nullptr : GameObject::Find(args[0]);
                     if (!object) return {false, "parking.inside: no such object"};
                     const Vector3 p = object->transform->Position();
                     const std::string where =
                         fmt::format("{} at ({:.1f}, {:.1f}, {:.1f})", args[0], p.x, p.y, p.z);
                     // Tests the object's own position as a single point on the ground plane,
                     // without regard to its size.
                     if (!Map().lot.Contains(p.x, p.z))
                       return {false, where + " is outside the walls"};
                     // The metre of tolerance lets an object rest slightly below zero without
                     // counting as fallen through.
                     if (p.y < -1.0f) return {false, where + " is under the ground"};
                     return {true, where + " is inside the walls"};
                   });
}

void BuildPreview(bool nightScene, bool aerial) {
  // The night scene is dark whatever the menu says, while the other previews follow the menu's day
  // or night choice.
  const bool night = nightScene || MainMenuManager::SelectedDayNightCycle ==
                                       UiWeatherSelection::DayNightCycle::Night;
  GameObject* root = GameObject::Create("ParkingPreview");
  RenderWorld::Current().Settings() = WeatherLook(night, Rainy());
  AddSkyLight(root->transform, night, Rainy() ? 0.6f : 0.9f, {45.0f, -35.0f, 0.0f});
  ParkingGrounds::Build(root->transform, Map(), Options(night));

  GameObject* cameraObject = GameObject::Create("Main Camera", root->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 800.0f;
  const ParkingLevelLayout* level = PreviewLevel();
  // The aerial camera is placed before the level is checked, so a map without levels still shows
  // its grounds from above. It looks from 110 m up towards a point near the middle, along (0,
  // -110, 155).
  if (aerial) {
    cameraObject->transform->SetPosition({0.0f, 110.0f, -150.0f});
    cameraObject->transform->SetForward(Vector3(0.0f, 0.0f, 5.0f) -
                                        cameraObject->transform->Position());
  }
  // Sky, grounds and camera remain in place here, but there is no level, bus or console command.
  if (!level) {
    Log::Warning("Parking preview: the map has no level to show");
    return;
  }
  ParkingLevelObjects::Build(root->transform, *level);
  // The registry has to exist before the bus, which is registered with it as the player just
  // below.
  GameObject* registry = GameObject::Create("_TorvSceneManager");
  auto* scenes = registry->AddComponent<Torv_SceneManager>();
  // Set down 0.4 m above the start position, so it does not begin sunk into the ground.
  GameObject* bus = Engine::Current().Instantiate(BusPrefab("CityBus"),
                                                  level->start.position + Vector3{0, 0.4f, 0},
                                                  Quaternion::Euler(0.0f, level->start.yaw, 0.0f));
  if (bus) scenes->RegisterPlayer(bus->transform);
  RegisterPreviewCommands();
  // The aerial view keeps the camera set above; the other previews move it to the level's overview
  // point.
  if (aerial) return;
  // From the level's overview point, as the intro starts.
  cameraObject->transform->SetPosition(level->overview.position);
  cameraObject->transform->SetForward(level->overview.lookAt - level->overview.position);
}

}  // namespace

// The scenes are only registered here; the building happens when one of these callbacks runs. Day
// and night each capture their own copy of the hook, so it outlives this call, and whatever it
// refers to must still exist when a scene is built.
void RegisterParkingScenes(Engine& engine, ParkingEnvironmentHook hook) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(GameScenes::kParkingSceneDay, [hook](Scene&) { BuildEnvironment(false, hook); });
  scenes.Register(GameScenes::kParkingSceneNight, [hook](Scene&) { BuildEnvironment(true, hook); });
  scenes.Register(kParkingPreviewSceneName, [](Scene&) { BuildPreview(false, false); });
  scenes.Register(kParkingPreviewNightSceneName, [](Scene&) { BuildPreview(true, false); });
  scenes.Register(kParkingPreviewAerialSceneName, [](Scene&) { BuildPreview(false, true); });
}

}  // namespace wh
