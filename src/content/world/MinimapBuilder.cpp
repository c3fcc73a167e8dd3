/*
 * Builds a second, simplified picture of the roads and the camera that films it, then wires both
 * to a navigator and a view. The drawn parts share one layer, which is the only one the camera
 * renders. They are stacked by height so that nearer ones cover the rest: roads at the bottom,
 * then the route line at 1 m, the target at 2 m and the bus arrow at 3 m, with the camera at 12 m.
 * Everything hangs under one root object, and the returned struct only points into that tree.
 */
#include "content/world/MinimapBuilder.h"

#include "platform/core/Engine.h"
#include "platform/packages/navigation/MinimapView.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/packages/roads/RoadMeshBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Unlit, so the map keeps its colours whatever the light in the scene.
std::shared_ptr<Material> Flat(Color c, const char* name) {
  auto m = std::make_shared<Material>(c, name);
  m->lit = false;
  return m;
}

// `at` is a world position, even though the marker is parented first.
GameObject* Marker(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, const Vector3& at, int layer) {
  GameObject* go = GameObject::Create(name, parent);
  go->layer = layer;
  go->transform->SetPosition(at);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

}  // namespace

// `network` must not be null, as it is dereferenced at once, and a layer named "Minimap" must
// exist, because the camera's mask is a shift by its number.
Minimap BuildMinimap(Transform* parent, const std::shared_ptr<RoadNetwork>& network,
                     Transform* player, std::function<Transform*()> findPlayer) {
  const int layer = Engine::Current().GetLayers().NameToLayer("Minimap");
  Minimap out;
  GameObject* map = GameObject::Create("Minimap", parent);
  out.root = map;
  GameObject* roads = GameObject::Create("Map Roads", map->transform);
  RoadMeshBuilder::Build(*network, roads->transform, Flat({0.55f, 0.55f, 0.58f}, "Map road"), layer,
                         0.0f);
  // Pressed flat: roads climbing hills would rise out of the map camera's short depth range.
  roads->transform->SetLocalScale({1.0f, 0.001f, 1.0f});
  const auto blue = Flat({0.2f, 0.5f, 1.0f}, "Map bus");
  GameObject* arrow = Marker("Bus Arrow", map->transform, MeshBuilder::Box({4.0f, 0.2f, 9.0f}),
                             blue, {0, 3.0f, 0}, layer);
  // The nose is placed again in the arrow's own space, replacing the world position given to
  // Marker, so it moves and turns with the arrow. It covers 3.5 to 6.5 m ahead of the centre,
  // overlapping the body's front end at 4.5 m, and its 7 m width against the body's 4 m shows
  // which way the bus points.
  Marker("Nose", arrow->transform, MeshBuilder::Box({7.0f, 0.2f, 3.0f}), blue, {0, 3.0f, 5.0f},
         layer)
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
  // No ground is put on the map layer, so this colour is what shows between the roads.
  camera->backgroundColor = {0.12f, 0.2f, 0.12f, 1.0f};
  // From 12 m up, this reaches 8 m below zero. The flattened roads fit easily: a 10 m hill is
  // pressed to 1 cm.
  camera->farClipPlane = 20.0f;
  // Drawn straight into its corner of the screen after the player's view.
  camera->depth = 10.0f;
  camera->cullingMask = 1u << layer;

  GameObject* navigatorObject = GameObject::Create("Navigator", map->transform);
  auto* navigator = navigatorObject->AddComponent<RoadNavigator>();
  navigator->network = network;
  // May be null at this point, just as for the view below; `findPlayer` is handed to the view
  // alone.
  navigator->vehicle = player;
  out.navigator = navigator;

  auto* view = map->AddComponent<MinimapView>();
  view->minimapCamera = camera;
  // On the left, between the driving panel's top buttons and its steering wheel, scaled with
  // the panel (whose canvas is laid out for 1920 x 1080).
  view->screenPixels = 270;
  view->screenAnchor = {0.0f, 0.5f};
  view->screenOffset = {30.0f, 65.0f};
  view->referenceScreen = {1920.0f, 1080.0f};
  view->player = player;
  view->findPlayer = std::move(findPlayer);
  // The view receives the transforms and components made above, so they have to exist before this
  // wiring.
  view->arrow = arrow->transform;
  view->targetMarker = target->transform;
  view->routeLine = line;
  view->navigator = navigator;
  out.view = view;

  return out;
}

}  // namespace wh
