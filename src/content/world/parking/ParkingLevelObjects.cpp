/*
 * Builds the object tree of one level from its plain layout, and wraps the same build in a prefab
 * for later use. The children carry the names declared in the class, so those constants and the
 * tree have to change together.
 */
#include "content/world/parking/ParkingLevelObjects.h"

#include <fmt/format.h>

#include "content/look/SurfaceMaterials.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityTerrain.h"
#include "content/world/parking/ParkingProps.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace wh {

// The layout's index counts from 0 and the name from 1, so index 0 becomes "Level 1".
GameObject* ParkingLevelObjects::Build(Transform* parent, const ParkingLevelLayout& level) {
  GameObject* root = GameObject::Create(fmt::format("Level {}", level.index + 1), parent);
  Transform* r = root->transform;
  GameObject* start = GameObject::Create(kStartPose, r);
  start->transform->SetPositionAndRotation(level.start.position + Vector3{0.0f, 0.5f, 0.0f},
                                           Quaternion::Euler(0.0f, level.start.yaw, 0.0f));
  GameObject* camera = GameObject::Create(kCameraPose, r);
  // Position and lookAt must differ, or there is no direction to look in.
  camera->transform->SetPositionAndRotation(
      level.overview.position,
      Quaternion::LookRotation(level.overview.lookAt - level.overview.position));

  const ParkingSpotLayout& s = level.spot;
  GameObject* spot = GameObject::Create(kSpot, r);
  spot->layer = Engine::Current().GetLayers().NameToLayer("Ignore Raycast");
  spot->transform->SetPositionAndRotation(s.centre, Quaternion::Euler(0.0f, s.yaw, 0.0f));
  auto* volume = spot->AddComponent<BoxCollider>();
  volume->SetSize({s.width, kSpotHeight, s.length});
  // Raised by half its height, so the volume spans from the ground to 4 m up. As a trigger it lets
  // the bus drive in.
  volume->SetCenter({0.0f, 0.5f * kSpotHeight, 0.0f});
  volume->SetIsTrigger(true);
  static const CityTerrain flat({});
  CityMeshKit paint(flat);
  // Painted in the spot's own frame, so the lines move with it.
  ParkingProps::PaintBay(paint, {Vector3::Zero(), 0.0f, s.width, s.length});
  paint.Place("BayLines", spot->transform, SurfaceMaterials::Get(Surface::LaneMarking),
              Engine::Current().GetLayers().NameToLayer("Ground"));

  GameObject* obstacles = GameObject::Create(kObstacles, r);
  for (const ParkingObstacle& o : level.obstacles) ParkingProps::Place(obstacles->transform, o);
  return root;
}

Prefab ParkingLevelObjects::Template(const ParkingLevelLayout& level) {
  // The lambda holds its own copy of the level, so the template stays usable after the map it came
  // from is gone.
  return Prefab(fmt::format("Level {}", level.index + 1),
                [level] { return Build(nullptr, level); });
}

}  // namespace wh
