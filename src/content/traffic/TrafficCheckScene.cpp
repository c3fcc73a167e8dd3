// The traffic check scene: the "grid" map's roads as meshes, its lights, thirty cars around the
// bus, and a camera behind the bus.
#include "content/traffic/TrafficCheckScene.h"

#include "content/environment/WeatherLook.h"
#include "content/traffic/TrafficCheckCamera.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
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

constexpr const char* kMap = "grid";

void BuildLook(Transform* root, bool night) {
  RenderWorld::Current().Settings() = WeatherLook(night, false);
  GameObject* sun = GameObject::Create(night ? "Moon" : "Sun", root);
  sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = night ? Color(0.35f, 0.4f, 0.6f) : Color(1.0f, 0.96f, 0.88f);
  light->intensity = night ? 0.25f : 0.9f;
  RenderWorld::Current().Settings().sun = light;

  auto grass = std::make_shared<Material>(Color(0.32f, 0.56f, 0.24f), "Grass");
  grass->mainTexture = Texture2D::Noise(128, 11, Color32(200, 220, 190), Color32(255, 255, 255));
  grass->mainTextureScale = {60.0f, 60.0f};
  GameObject* field = GameObject::Create("Field", root);
  field->transform->SetPosition({0.0f, -0.02f, 0.0f});
  field->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(600.0f, 600.0f, 1, 1.0f);
  field->AddComponent<MeshRenderer>()->SetSharedMaterial(grass);
}

GameObject* BuildBus(const RoadNetwork& network) {
  GameObject* registry = GameObject::Create("_TorvSceneManager");
  auto* scenes = registry->AddComponent<Torv_SceneManager>();
  // On the middle street, heading north to the lights of the centre junction.
  int lane = 0;
  for (const RoadLane& l : network.Lanes()) {
    if (l.road == "Street1-0" && lane == 0) lane = l.id;
  }
  if (network.RoadLaneCount() == 0) return nullptr;
  const RoadLane& start = network.Lane(lane);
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

GameObject* Marker(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, const Vector3& at, int layer) {
  GameObject* go = GameObject::Create(name, parent);
  go->layer = layer;
  go->transform->SetPosition(at);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

// The minimap draws only its own layer: a plain copy of the roads, the bus's arrow, the target
// and the route, so its pass stays cheap whatever the scene holds.
void BuildMinimap(Transform* r, const std::shared_ptr<RoadNetwork>& network, GameObject* bus) {
  const int layer = Engine::Current().GetLayers().NameToLayer("Minimap");
  GameObject* map = GameObject::Create("Minimap", r);
  GameObject* roads = GameObject::Create("Map Roads", map->transform);
  RoadMeshBuilder::Build(*network, roads->transform, Flat({0.55f, 0.55f, 0.58f}, "Map road"), layer,
                         0.0f);
  GameObject* arrow = Marker("Bus Arrow", map->transform, MeshBuilder::Box({4.0f, 0.2f, 9.0f}),
                             Flat({0.2f, 0.5f, 1.0f}, "Map bus"), {0, 3.0f, 0}, layer);
  Marker("Nose", arrow->transform, MeshBuilder::Box({7.0f, 0.2f, 3.0f}),
         Flat({0.2f, 0.5f, 1.0f}, "Map bus"), {0, 3.0f, 5.0f}, layer)
      ->transform->SetLocalPosition({0, 0, 5.0f});
  GameObject* target = Marker("Map Target", map->transform, MeshBuilder::Cylinder(5.0f, 0.2f),
                              Flat({1.0f, 0.25f, 0.2f}, "Map target"), {0, 2.0f, 0}, layer);
  GameObject* route = GameObject::Create("Route Line", map->transform);
  route->layer = layer;
  route->transform->SetPosition({0, 1.0f, 0});
  auto* line = route->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 3.0f;
  line->startColor = line->endColor = {0.2f, 0.9f, 0.3f, 1.0f};

  GameObject* cameraObject = GameObject::Create("Minimap Camera", map->transform);
  // Low over the map: the scene's fog, which thickens at night, grows with distance.
  cameraObject->transform->SetPosition({0, 12.0f, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 80.0f;
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = {0.12f, 0.2f, 0.12f, 1.0f};
  camera->farClipPlane = 20.0f;
  camera->depth = -1.0f;
  camera->cullingMask = 1u << layer;
  camera->targetTexture = std::make_shared<RenderTexture>(256, 256);

  GameObject* navigatorObject = GameObject::Create("Navigator", r);
  auto* navigator = navigatorObject->AddComponent<RoadNavigator>();
  navigator->network = network;
  navigator->vehicle = bus ? bus->transform : nullptr;
  navigator->SetTarget(kTarget);
  Marker("NavigatorTarget", r, MeshBuilder::Cylinder(0.4f, 6.0f),
         Flat({1.0f, 0.3f, 0.2f}, "Target post"), kTarget + Vector3{0, 3.0f, 0}, 0);

  auto* view = map->AddComponent<MinimapView>();
  view->minimapCamera = camera;
  view->player = bus ? bus->transform : nullptr;
  view->arrow = arrow->transform;
  view->targetMarker = target->transform;
  view->routeLine = line;
  view->navigator = navigator;

  Canvas* overlay = UiBuilder::CreateCanvas("Overlay");
  RectTransform* frame = UiBuilder::CreateRect("Minimap Frame", overlay->transform, {260, 260});
  frame->Place({1.0f, 1.0f}, {-150.0f, -150.0f}, {260.0f, 260.0f});
  frame->gameObject->AddComponent<RawImage>()->texture = camera->targetTexture;
}

void Build(bool night, bool minimap = true) {
  GameObject* root = GameObject::Create("TrafficCheck");
  Transform* r = root->transform;
  BuildLook(r, night);
  BuildFlatGround(-300.0f, 300.0f, -300.0f, 300.0f);
  BuildGroundEdge(r, -300.0f, 300.0f, -300.0f, 300.0f);

  RoadMapResult map = RoadMapLoader::LoadContent(kMap);
  for (const std::string& problem : map.problems) Log::Warning(problem);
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
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->network = network;
  manager->mapName = kMap;
  manager->player = bus ? bus->transform : nullptr;
  manager->allLightsOn = night;
  traffic->SetActive(true);

  if (minimap) BuildMinimap(r, network, bus);

  GameObject* cameraObject = GameObject::Create("Main Camera", r);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 500.0f;
  camera->cullingMask &= ~(1u << Engine::Current().GetLayers().NameToLayer("Minimap"));
  auto* follow = cameraObject->AddComponent<TrafficCheckCamera>();
  follow->target = bus ? bus->transform : nullptr;
}

}  // namespace

void BuildTrafficCheckScene(Scene&) {
  Build(false);
}
void BuildTrafficCheckNightScene(Scene&) {
  Build(true);
}
void BuildTrafficCheckNoMapScene(Scene&) {
  Build(false, false);
}

}  // namespace wh
