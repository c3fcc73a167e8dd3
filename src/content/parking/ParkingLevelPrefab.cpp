#include "content/parking/ParkingLevelPrefab.h"

#include <fmt/format.h>

#include <memory>

#include "parking/ParkingLevel.h"
#include "parking/ParkingSpot.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

using Kind = ParkingObstacle::Kind;

std::shared_ptr<Material> Paint(const char* name, Color color, Color glow = Color::Black()) {
  auto m = std::make_shared<Material>(color, name);
  m->emissionColor = glow;
  return m;
}

GameObject* Shape(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, const Vector3& localPosition) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(localPosition);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

Transform* PoseNode(const char* name, Transform* parent, const ParkingPose& pose) {
  GameObject* node = GameObject::Create(name, parent);
  node->transform->SetPositionAndRotation(pose.position,
                                          Quaternion::Euler(pose.pitch, pose.yaw, 0.0f));
  return node->transform;
}

// The outline of the bay: two side lines and the end line, in the marking's colour. The green and
// red markings lie a little above the white lines they cover.
GameObject* BayMarking(const char* name, Transform* spot, std::shared_ptr<Material> paint,
                       float lift = 0.0f) {
  GameObject* marking = GameObject::Create(name, spot);
  marking->transform->SetLocalPosition({0.0f, lift, 0.0f});
  const float w = kSpotVolumeWidth * 0.5f, l = kSpotVolumeLength * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    Shape("Side", marking->transform, MeshBuilder::Box({0.2f, 0.02f, kSpotVolumeLength}), paint,
          {side * w, 0.03f, 0.0f});
  }
  Shape("End", marking->transform, MeshBuilder::Box({kSpotVolumeWidth, 0.02f, 0.2f}), paint,
        {0.0f, 0.03f, l});
  Shape("Fill", marking->transform, MeshBuilder::Box({kSpotVolumeWidth - 0.4f, 0.01f, 1.2f}), paint,
        {0.0f, 0.02f, l - 1.0f});
  return marking;
}

void BuildSpot(Transform* level, const ParkingPose& pose) {
  Transform* node = PoseNode("ParkingSpot", level, pose);
  auto* trigger = node->gameObject->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({kSpotVolumeWidth, 4.0f, kSpotVolumeLength});
  trigger->SetCenter({0.0f, 2.0f, 0.0f});
  node->gameObject->layer = Layers::kIgnoreRaycast;
  auto* spot = node->gameObject->AddComponent<ParkingSpot>();
  static const auto white = Paint("BayLine", Color(0.92f, 0.92f, 0.9f));
  BayMarking("Lines", node, white);
  static const auto green = Paint("ParkingGreen", Color(0.2f, 0.9f, 0.3f), Color(0.1f, 0.7f, 0.2f));
  static const auto red = Paint("ParkingRed", Color(0.95f, 0.2f, 0.15f), Color(0.7f, 0.1f, 0.05f));
  spot->_greenPakringVisuals = BayMarking("GreenMarking", node, green, 0.02f);
  spot->_redParkingVisuals = BayMarking("RedMarking", node, red, 0.02f);
  spot->_greenPakringVisuals->SetActive(false);
  spot->_redParkingVisuals->SetActive(false);
  // A blue "P" board on a pole at the far end of the bay, seen from the start.
  GameObject* sign = GameObject::Create("ParkingSign", node);
  static const auto pole = Paint("SignPole", Color(0.6f, 0.6f, 0.62f));
  static const auto board = Paint("SignBoard", Color(0.1f, 0.35f, 0.9f), Color(0.05f, 0.2f, 0.6f));
  static const auto letter = Paint("SignLetter", Color::White(), Color(0.8f, 0.8f, 0.8f));
  const float end = kSpotVolumeLength * 0.5f + 0.6f;
  Shape("Pole", sign->transform, MeshBuilder::Cylinder(0.06f, 3.0f, 8), pole, {0, 1.5f, end});
  Shape("Board", sign->transform, MeshBuilder::Box({1.2f, 1.2f, 0.08f}), board, {0, 3.2f, end});
  Shape("P1", sign->transform, MeshBuilder::Box({0.16f, 0.8f, 0.1f}), letter,
        {-0.2f, 3.2f, end - 0.02f});
  Shape("P2", sign->transform, MeshBuilder::Box({0.45f, 0.38f, 0.1f}), letter,
        {0.05f, 3.41f, end - 0.03f});
  spot->_parkingSign = sign;
}

struct ObstacleLook {
  const char* name;
  Vector3 size;
  Color color;
};

ObstacleLook LookOf(const ParkingObstacle& o) {
  switch (o.kind) {
    case Kind::Cone:
      return {"Cone", {0.45f, 0.75f, 0.45f}, Color(1.0f, 0.45f, 0.05f)};
    case Kind::Barrier:
      return {"Barrier", {2.0f, 1.0f, 0.4f}, Color(0.95f, 0.85f, 0.1f)};
    case Kind::Bollard:
      return {"Bollard", {0.3f, 1.0f, 0.3f}, Color(0.3f, 0.3f, 0.32f)};
    case Kind::ParkedBus:
      return {"ParkedBus", {2.55f, 3.1f, 12.0f}, Color(0.2f, 0.45f, 0.75f)};
    case Kind::ParkedCar:
      return {"ParkedCar", {1.8f, 1.5f, 4.4f}, Color(0.7f, 0.1f, 0.15f)};
    case Kind::Wall:
      return {"Wall", {o.length, 2.5f, 0.4f}, Color(0.62f, 0.6f, 0.56f)};
  }
  return {"Obstacle", Vector3::One(), Color::White()};
}

void BuildObstacle(Transform* parent, const ParkingObstacle& o, int index) {
  const ObstacleLook look = LookOf(o);
  GameObject* node = GameObject::Create(fmt::format("{}{}", look.name, index), parent);
  node->transform->SetPositionAndRotation(o.position, Quaternion::Euler(0.0f, o.yaw, 0.0f));
  std::shared_ptr<Mesh> mesh = o.kind == Kind::Cone
                                   ? MeshBuilder::Cylinder(look.size.x * 0.5f, look.size.y, 12)
                                   : MeshBuilder::Box(look.size);
  Shape("Model", node->transform, mesh, std::make_shared<Material>(look.color, look.name),
        {0.0f, look.size.y * 0.5f, 0.0f});
  auto* collider = node->AddComponent<BoxCollider>();
  collider->SetSize(look.size);
  collider->SetCenter({0.0f, look.size.y * 0.5f, 0.0f});
}

}  // namespace

Prefab ParkingLevelPrefab(const ParkingLevelPlan& plan) {
  return Prefab(plan.name, [plan] {
    GameObject* root = GameObject::Create(plan.name);
    auto* level = root->AddComponent<ParkingLevel>();
    level->_playerVehicleLevelStartPos = PoseNode("PlayerStartPos", root->transform, plan.start);
    level->_camPosOnStart = PoseNode("CamPosOnStart", root->transform, plan.overview);
    BuildSpot(root->transform, plan.spot);
    GameObject* obstacles = GameObject::Create("Obstacles", root->transform);
    for (size_t i = 0; i < plan.obstacles.size(); ++i) {
      BuildObstacle(obstacles->transform, plan.obstacles[i], static_cast<int>(i));
    }
    return root;
  });
}

std::vector<ParkingLevelPlan> FixtureParkingLevels() {
  auto conesBeside = [](float x, float z0, float z1) {
    std::vector<ParkingObstacle> cones;
    for (float z = z0; z <= z1; z += 4.0f) {
      cones.push_back({Kind::Cone, {x - 3.2f, 0, z}});
      cones.push_back({Kind::Cone, {x + 3.2f, 0, z}});
    }
    return cones;
  };
  ParkingLevelPlan straight{"FixtureStraightIn",
                            {{0, 0.05f, -30.0f}, 0.0f},
                            {{18.0f, 14.0f, 10.0f}, -120.0f, 30.0f},
                            {{0, 0, 0}, 0.0f},
                            conesBeside(0.0f, -6.0f, 6.0f)};
  ParkingLevelPlan reverse{"FixtureReverseIn",
                           {{0, 0.05f, -30.0f}, 0.0f},
                           {{-18.0f, 14.0f, -20.0f}, 60.0f, 30.0f},
                           {{12.0f, 0, 0}, 180.0f},
                           conesBeside(12.0f, -6.0f, 6.0f)};
  reverse.obstacles.push_back({Kind::Barrier, {12.0f, 0, -10.0f}});
  return {straight, reverse};
}

}  // namespace wh
