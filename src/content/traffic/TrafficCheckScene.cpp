// The traffic check scene: the "grid" map's roads as meshes, its lights, thirty cars around the
// bus, and a camera behind the bus.
#include "content/traffic/TrafficCheckScene.h"

#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCarExtras.h"
#include "content/traffic/TrafficCheckCamera.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "content/world/MinimapBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/packages/navigation/MinimapView.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/roads/RoadMeshBuilder.h"
#include "platform/packages/traffic/TrafficLightsGroup.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Build loads the roads under this name and also hands it to the traffic manager, so both refer to
// the same map.
constexpr const char* kMap = "grid";

void BuildLook(Transform* root, bool night) {
  RenderWorld::Current().Settings() = WeatherLook(night, false);
  AddSkyLight(root, night);

  auto grass = std::make_shared<Material>(Color(0.32f, 0.56f, 0.24f), "Grass");
  grass->mainTexture = Texture2D::Noise(128, 11, Color32(200, 220, 190), Color32(255, 255, 255));
  grass->mainTextureScale = {60.0f, 60.0f};
  GameObject* field = GameObject::Create("Field", root);
  field->transform->SetPosition({0.0f, -0.02f, 0.0f});
  // The sides of 600 match the ground and its edge, which Build lays from -300 to 300 on both
  // axes; resize them together.
  field->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(600.0f, 600.0f, 1, 1.0f);
  field->AddComponent<MeshRenderer>()->SetSharedMaterial(grass);
}

// Gives null when the network has no road lanes or the prefab yields no bus; Build then passes on
// an empty player and camera target. The scene manager is made first, since the bus is registered
// with it.
GameObject* BuildBus(const RoadNetwork& network) {
  GameObject* registry = GameObject::Create("_TorvSceneManager");
  auto* scenes = registry->AddComponent<Torv_SceneManager>();
  // On the middle street, heading north to the lights of the centre junction.
  int lane = 0;
  // Takes the id of a lane of the named road; with no such road the bus starts on lane 0.
  for (const RoadLane& l : network.Lanes()) {
    if (l.road == "Street1-0" && lane == 0) lane = l.id;
  }
  // Comes before the lookup below, because an empty network has no lane 0 to fall back on.
  if (network.RoadLaneCount() == 0) return nullptr;
  const RoadLane& start = network.Lane(lane);
  // Position and heading are both read 10 along the lane, so the bus faces the way the road runs
  // at that point; the 0.3 of height lets it settle onto the ground instead of starting inside it.
  Vector3 at = start.PointAt(10.0f) + Vector3{0.0f, 0.3f, 0.0f};
  GameObject* bus = Engine::Current().Instantiate(BusPrefab("CityBus"), at,
                                                  Quaternion::LookRotation(start.HeadingAt(10.0f)));
  if (bus) scenes->RegisterPlayer(bus->transform);
  return bus;
}

// Where the navigator leads: up the east street, short of the north-east corner.
constexpr Vector3 kTarget{91.75f, 0.0f, 60.0f};

std::shared_ptr<Material> Flat(Color c, const char* name) {
  auto m = std::make_shared<Material>(c, name);
  m->lit = false;
  return m;
}

void BuildMinimapWithTarget(Transform* r, const std::shared_ptr<RoadNetwork>& network,
                            GameObject* bus) {
  Minimap map = BuildMinimap(r, network, bus ? bus->transform : nullptr);
  map.navigator->SetTarget(kTarget);
  GameObject* post = GameObject::Create("NavigatorTarget", r);
  // The 3 is half the cylinder's height of 6, which puts its foot on the ground at the target.
  post->transform->SetPosition(kTarget + Vector3{0, 3.0f, 0});
  post->AddComponent<MeshFilter>()->mesh = MeshBuilder::Cylinder(0.4f, 6.0f);
  post->AddComponent<MeshRenderer>()->SetSharedMaterial(Flat({1.0f, 0.3f, 0.2f}, "Target post"));
}

void Build(bool night, bool minimap = true) {
  GameObject* root = GameObject::Create("TrafficCheck");
  Transform* r = root->transform;
  BuildLook(r, night);
  BuildFlatGround(-300.0f, 300.0f, -300.0f, 300.0f);
  BuildGroundEdge(r, -300.0f, 300.0f, -300.0f, 300.0f);

  RoadMapResult map = RoadMapLoader::LoadContent(kMap);
  for (const std::string& problem : map.problems) Log::Warning(problem);
  // One network is shared by the signals, the traffic manager and the minimap, so all of them work
  // from the same lanes.
  auto network = std::make_shared<RoadNetwork>(std::move(map.network));
  auto asphalt = std::make_shared<Material>(Color(0.24f, 0.24f, 0.26f), "Asphalt");
  asphalt->mainTexture = Texture2D::Noise(128, 3, Color32(200, 200, 200), Color32(255, 255, 255));
  asphalt->SetColor("_SpecColor", Color(0.05f, 0.05f, 0.05f));
  GameObject* roads = GameObject::Create("Roads", r);
  RoadMeshBuilder::Build(*network, roads->transform, asphalt, 0, 0.02f);

  GameObject* lights = GameObject::Create("_trafficLights", r);
  auto* signals = lights->AddComponent<TrafficLightsGroup>();
  signals->network = network;
  signals->BuildLamps();

  GameObject* bus = BuildBus(*network);

  GameObject* traffic = GameObject::Create("Traffic", r);
  // Inactive while the fields are filled: the manager then wakes on SetActive(true) with its
  // network, player and car hook in place, not halfway through the setup.
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->onCarBuilt = AddTrafficCarExtras;
  manager->network = network;
  manager->mapName = kMap;
  manager->player = bus ? bus->transform : nullptr;
  manager->allLightsOn = night;
  traffic->SetActive(true);

  if (minimap) BuildMinimapWithTarget(r, network, bus);

  GameObject* cameraObject = GameObject::Create("Main Camera", r);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 500.0f;
  // Clears just the minimap's layer bit, so its markings stay out of the main view. For a layer
  // with index 9, 1u << 9 is 512 and the mask loses that one bit.
  camera->cullingMask &= ~(1u << Engine::Current().GetLayers().NameToLayer("Minimap"));
  auto* follow = cameraObject->AddComponent<TrafficCheckCamera>();
  // Without a bus the target is null and the camera stays where it is, as its LateUpdate returns
  // at once.
  follow->target = bus ? bus->transform : nullptr;
}

}  // namespace

void BuildTrafficCheckScene(Scene&) {
  Build(false);
}
// The night flag reaches the weather look, the sky light and the traffic's allLightsOn; roads, bus
// and minimap are built as by day.
void BuildTrafficCheckNightScene(Scene&) {
  Build(true);
}
void BuildTrafficCheckNoMapScene(Scene&) {
  Build(false, false);
}

}  // namespace wh
