// The procedural traffic cars: boxes for body and cabin (a bike is a slim body with a saddle,
// handlebars and a slot where the game seats a rider), lamps at the corners.
#include "platform/packages/traffic/TrafficCarBuilder.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Assembles one traffic car as a tree of objects. The root carries the kinematic rigidbody, the
// vehicle component and its lights component; a Body child holds the box meshes and the colliders,
// and the lamps hang from the root. Build takes the kind's row from the table and derives nearly
// every size and place from its length, width and height, with the origin on the ground under the
// middle of the car and +z as forward. Part and Lamp make the single pieces, and Build files the
// ones that change later in the two components' lists.
MeshRenderer* Part(const char* name, Transform* parent, const Vector3& size, const Vector3& at,
                   std::shared_ptr<Material> material) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  go->AddComponent<MeshFilter>()->mesh = MeshBuilder::RoundedBox(size, 0.12f, 2);
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

LensFlare* Lamp(const char* name, Transform* parent, const Vector3& at, Color color, float size,
                float brightness) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  auto* flare = go->AddComponent<LensFlare>();
  flare->color = color;
  flare->size = size;
  flare->brightness = brightness;
  return flare;
}

}  // namespace

GameObject* TrafficCarBuilder::Build(int kind, Transform* parent, int index) {
  // The remainder keeps the index inside the table, so kind 7 is built from row 2, the taxi.
  const TrafficCarKind& k = TrafficCarKinds()[static_cast<size_t>(kind) % kTrafficCarKindCount];
  const float L = k.size.length, W = k.size.width, H = k.height;
  const int trafficLayer = Engine::Current().GetLayers().NameToLayer("Traffic");

  GameObject* root = GameObject::Create(fmt::format("{} {}", k.name, index), parent);
  root->layer = trafficLayer;
  auto* body = root->AddComponent<Rigidbody>();
  // The manager moves the body by MovePosition and MoveRotation, so neither gravity nor a
  // collision may move it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* vehicle = root->AddComponent<TrafficVehicle>();
  vehicle->kind = kind;
  vehicle->isBike = k.isBike;
  auto* lights = root->AddComponent<TrafficVehicleLights>();
  lights->vehicle = vehicle;

  GameObject* bodyNode = GameObject::Create("Body", root->transform);
  // Each car gets a paint material of its own, so a change to one car's colours leaves the others
  // as they are.
  auto paint = std::make_shared<Material>(k.body, fmt::format("{} paint", k.name));
  paint->SetColor("_SpecColor", k.dayColor);
  auto glass = std::make_shared<Material>(Color(0.15f, 0.2f, 0.25f), "Glass");
  auto tyre = std::make_shared<Material>(Color(0.05f, 0.05f, 0.05f), "Tyre");
  if (k.isBike) {
    // Only the painted part goes into bodyRenderers; wheels, saddle and handlebar stay out of it.
    vehicle->bodyRenderers.push_back(
        Part("Frame", bodyNode->transform, {0.35f, 0.5f, L * 0.8f}, {0, 0.65f, 0}, paint));
    Part("Front Wheel", bodyNode->transform, {0.12f, 0.6f, 0.6f}, {0, 0.3f, L * 0.35f}, tyre);
    Part("Rear Wheel", bodyNode->transform, {0.12f, 0.6f, 0.6f}, {0, 0.3f, -L * 0.35f}, tyre);
    Part("Saddle", bodyNode->transform, {0.3f, 0.1f, 0.55f}, {0, 0.92f, -0.2f}, tyre);
    Part("Handlebar", bodyNode->transform, {0.7f, 0.05f, 0.05f}, {0, 1.1f, L * 0.3f}, tyre);
    // Where a rider figure's origin goes: its seated hips half a metre above, on the saddle.
    GameObject* seat = GameObject::Create("RiderSlot", root->transform);
    seat->transform->SetLocalPosition({0, 0.47f, -0.25f});
    vehicle->riderSlot = seat->transform;
  } else {
    // The heights stack up to H above a 0.3 m ground clearance. For the sedan (H 1.45) the hull is
    // 0.80 high and ends at 1.10, and the cabin takes the remaining 0.35 up to 1.45.
    float lower = H * 0.55f;
    vehicle->bodyRenderers.push_back(
        Part("Hull", bodyNode->transform, {W, lower, L}, {0, 0.3f + lower * 0.5f, 0}, paint));
    // A van's cabin is longer and sits further back. At length 5.4 it is 4.05 long and centred at
    // -0.54, so it runs from -2.57 to 1.49, inside the hull's ±2.7.
    float cabin = k.name == "Van" ? L * 0.75f : L * 0.5f;
    Part("Cabin", bodyNode->transform, {W * 0.9f, H - lower - 0.3f, cabin},
         {0, 0.3f + lower + (H - lower - 0.3f) * 0.5f, k.name == "Van" ? -L * 0.1f : -L * 0.05f},
         glass);
    if (k.name == "Taxi") {
      auto sign = std::make_shared<Material>(Color(1.0f, 0.95f, 0.6f), "Taxi sign");
      Part("Taxi Sign", bodyNode->transform, {0.6f, 0.18f, 0.25f}, {0, H + 0.05f, -L * 0.05f},
           sign);
    }
    for (int side : {-1, 1}) {
      for (int end : {-1, 1}) {
        // Half the wheel's height is its centre's height, so it just touches the ground; its outer
        // face stands 0.025 m proud of the hull.
        Part("Wheel", bodyNode->transform, {0.25f, 0.62f, 0.62f},
             {side * (W * 0.5f - 0.1f), 0.31f, end * L * 0.32f}, tyre);
      }
    }
  }

  // Colliders sit three levels below the root: root / Body / Colliders / collider.
  GameObject* colliders = GameObject::Create("Colliders", bodyNode->transform);
  GameObject* hull = GameObject::Create("HullCollider", colliders->transform);
  hull->layer = trafficLayer;
  auto* box = hull->AddComponent<BoxCollider>();
  // The box spans from 0.2 m above the ground to the height H, and the full width and length of
  // the car.
  box->SetSize({W, H - 0.2f, L});
  box->SetCenter({0, 0.2f + (H - 0.2f) * 0.5f, 0});
  GameObject* front = GameObject::Create("FrontTrigger", colliders->transform);
  front->layer = trafficLayer;
  auto* trigger = front->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({W * 0.8f, 1.0f, 2.0f});
  // The trigger is 2 m deep and starts at the front bumper: for the 4.7 m sedan it covers z from
  // 2.35 to 4.35. As a trigger it blocks nothing, and the manager's space check ignores it.
  trigger->SetCenter({0, 0.8f, L * 0.5f + 1.0f});

  GameObject* frontLights = GameObject::Create("FrontLights", root->transform);
  lights->frontLights = frontLights->transform;
  // A bike's lamps sit on its centre line, so it gets one headlight and one brake lamp; its
  // indicators are still 0.05 m to either side.
  float lampX = k.isBike ? 0.0f : W * 0.5f - 0.25f;
  Color warm(1.0f, 0.95f, 0.8f);
  Lamp("Headlight L", frontLights->transform, {-lampX, 0.75f, L * 0.5f + 0.02f}, warm, 0.45f, 1.0f);
  if (!k.isBike) {
    Lamp("Headlight R", frontLights->transform, {lampX, 0.75f, L * 0.5f + 0.02f}, warm, 0.45f,
         1.0f);
  }
  // Headlights start dark. The manager sets them from allLightsOn whenever it shows a car.
  frontLights->SetActive(false);
  Color red(1.0f, 0.1f, 0.05f), amber(1.0f, 0.6f, 0.05f);
  // The lamps stand 0.02 m behind the rear face so that the hull doesn't swallow them.
  float rear = -L * 0.5f - 0.02f;
  lights->brakeLamps.push_back(
      Lamp("Brake L", root->transform, {-lampX, 0.8f, rear}, red, 0.3f, 0.15f));
  lights->leftIndicators.push_back(
      Lamp("Indicator L", root->transform, {-lampX - 0.05f, 0.7f, rear}, amber, 0.25f, 0.0f));
  lights->rightIndicators.push_back(
      Lamp("Indicator R", root->transform, {lampX + 0.05f, 0.7f, rear}, amber, 0.25f, 0.0f));
  if (!k.isBike) {
    lights->brakeLamps.push_back(
        Lamp("Brake R", root->transform, {lampX, 0.8f, rear}, red, 0.3f, 0.15f));
  }
  return root;
}

}  // namespace wh
