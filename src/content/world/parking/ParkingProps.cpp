/*
 * Turns one planned obstacle into a scene object and draws the painted lines of a bay. Place picks
 * a builder by the obstacle's kind, and the builder takes position and yaw from the plan and
 * returns the new object under the given parent. Barriers and bollards share meshes and materials
 * made on first use, while buses and cars are assembled anew for each call. PaintBay makes no
 * object: it adds ribbons to the caller's mesh kit.
 */
#include "content/world/parking/ParkingProps.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/traffic/ParkedCarLiveries.h"
#include "content/vehicles/BusExterior.h"
#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/BusShape.h"
#include "content/world/city/CityFurniture.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficCarBuilder.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// PaintBay puts half of this on each side of the bay's edge, so a line reaches 0.075 m inwards and
// 0.075 m outwards.
constexpr float kLineWidth = 0.15f;

// A static local, so the reference handed to a mesh kit stays valid for as long as the kit lives.
const CityTerrain& Flat() {
  static const CityTerrain flat({});
  return flat;
}

int Layer(const char* name) {
  return Engine::Current().GetLayers().NameToLayer(name);
}

// Reaches just the children that exist at the time of the call, so it has to run after the whole
// object has been put together.
void SetLayerRecursive(GameObject* go, int layer) {
  go->layer = layer;
  for (Transform* child : go->transform->Children()) SetLayerRecursive(child->gameObject, layer);
}

struct BarrierLook {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const CollisionMesh> collision;
  std::shared_ptr<Material> material;
};

// A red-and-white plastic barrier: two feet and a board, 2 m long along its local x.
const BarrierLook& Barrier() {
  // Made on the first call and shared by every barrier after it, so a change to the mesh or
  // material through one barrier would show on all of them. The posts begin at 0.1, the height of
  // the feet, and 0.1 + 0.85 equals 0.55 + 0.4, which brings posts and board to the same top at
  // 0.95 m.
  static const BarrierLook look = [] {
    CityMeshKit kit(Flat());
    for (float x : {-0.85f, 0.85f}) kit.AddBox({x, 0.0f, 0.0f}, {0.25f, 0.1f, 0.5f}, 0.0f);
    for (float x : {-0.85f, 0.85f}) kit.AddBox({x, 0.1f, 0.0f}, {0.08f, 0.85f, 0.08f}, 0.0f);
    kit.AddBox({0.0f, 0.55f, 0.0f}, {2.0f, 0.4f, 0.06f}, 0.0f);
    auto m = std::make_shared<Material>(Color(0.85f, 0.12f, 0.1f), "Barrier red");
    return BarrierLook{kit.ToMesh(), kit.ToCollision(), m};
  }();
  return look;
}

GameObject* Knockable(Transform* parent, const ParkingObstacle& o) {
  GameObject* go = GameObject::Create("Barrier", parent);
  // Kept inactive until mesh, material and trigger collider are all set, so the object first
  // becomes active complete.
  go->SetActive(false);
  go->layer = Layer("Prop");
  go->tag = "Destructable";
  go->transform->SetPositionAndRotation(o.position, Quaternion::Euler(0.0f, o.yaw, 0.0f));
  const BarrierLook& look = Barrier();
  go->AddComponent<MeshFilter>()->mesh = look.mesh;
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(look.material);
  auto* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(look.collision);
  collider->SetIsTrigger(true);
  go->SetActive(true);
  return go;
}

GameObject* Bollard(Transform* parent, const ParkingObstacle& o) {
  static const std::shared_ptr<Mesh> mesh = MeshBuilder::Cylinder(0.12f, 1.0f, 10);
  static const auto paint = std::make_shared<Material>(Color(0.95f, 0.75f, 0.1f), "Bollard");
  GameObject* go = GameObject::Create("Bollard", parent);
  go->layer = Layer("Obstacle");
  // The cylinder is 1 m tall and the box has the same height about the same origin, so raising
  // both by 0.5 m stands them on the ground.
  go->transform->SetPosition(o.position + Vector3{0.0f, 0.5f, 0.0f});
  go->AddComponent<MeshFilter>()->mesh = mesh;
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
  go->AddComponent<BoxCollider>()->SetSize({0.3f, 1.0f, 0.3f});
  return go;
}

// A bus left standing: the drawn body and wheels of a real model, one box for a collider and
// no controller, so it costs the physics step nothing.
GameObject* ParkedBus(Transform* parent, const ParkingObstacle& o) {
  // ParkingReach::Footprint picks the body size with the same remainder, so both tables must list
  // the models in the same order. With three models, variant 4 gives index 1 in both.
  const char* model = kParkedBusModels[static_cast<size_t>(o.variant) % kParkedBusModelCount];
  const BusSettings s = LoadBusSettings(model);
  const BusShape shape = BusShape::From(s);
  const BusLivery livery = BusLivery::For(model);
  GameObject* bus = GameObject::Create(std::string("Parked ") + model, parent);
  bus->transform->SetPositionAndRotation(o.position, Quaternion::Euler(0.0f, o.yaw, 0.0f));
  BuildBusExterior(bus->transform, s, shape, livery);
  for (const BusAxle& a : s.axles) {
    for (int side : {-1, 1}) {
      GameObject* wheel = GameObject::Create("Wheel", bus->transform);
      // Half the track to either side, with the hub one wheel radius up so the tyre meets the
      // ground at the bus's origin height. A track of 2 m gives x = -1 and x = 1.
      wheel->transform->SetLocalPosition({side * a.track * 0.5f, s.wheelRadius, a.z});
      BuildWheelLook(wheel->transform, s.wheelRadius, static_cast<float>(side), livery);
    }
  }
  auto* box = bus->AddComponent<BoxCollider>();
  // The box runs from half the ground clearance up to the roof. With a height of 3 m and a
  // clearance of 0.3 m it is 2.85 m tall, centred at 1.575 m, and so spans 0.15 m to 3 m.
  box->SetSize({s.width, s.height - s.groundClearance * 0.5f, s.length});
  box->SetCenter({0.0f, 0.5f * (s.height + s.groundClearance * 0.5f), 0.0f});
  // Comes after the body and wheels are attached, since parts added later would keep their own
  // layer.
  SetLayerRecursive(bus, Layer("Obstacle"));
  return bus;
}

// A traffic car made to stand: no simulation, no lamps, off the traffic layer (traffic clearing
// and sensing leave it alone), in a livery drawn for its place.
GameObject* ParkedCar(Transform* parent, const ParkingObstacle& o) {
  int kind = o.variant % kTrafficCarKindCount;
  // The variant may land on a bike, which is replaced by kind 0.
  if (TrafficCarKinds()[static_cast<size_t>(kind)].isBike) kind = 0;
  // Numbered by its place, so a scene's names are the same each time it is built.
  const int number = static_cast<int>(std::abs(o.position.x * 7.0f + o.position.z * 131.0f));
  GameObject* car = TrafficCarBuilder::Build(kind, parent, number);
  car->name = "Parked " + car->name;
  if (auto* v = car->GetComponent<TrafficVehicle>()) v->SetEnabled(false);
  if (auto* l = car->GetComponent<TrafficVehicleLights>()) l->SetEnabled(false);
  SetLayerRecursive(car, Layer("Obstacle"));
  if (Transform* trigger = car->transform->Find("Body/Colliders/FrontTrigger")) {
    trigger->gameObject->SetActive(false);
  }
  car->transform->SetPositionAndRotation(o.position, Quaternion::Euler(0.0f, o.yaw, 0.0f));
  // The seed depends on place and variant alone, so the same plan gives the same livery. At x =
  // 10, z = -20 the number is 2550, and variant 3 makes the seed 2550007653; widening to 64 bits
  // first keeps the product from overflowing an int.
  ParkedCarLiveries::Dress(*car, uint64_t(number) * 1000003u + uint64_t(o.variant));
  return car;
}

}  // namespace

GameObject* ParkingProps::Place(Transform* parent, const ParkingObstacle& o) {
  switch (o.kind) {
    case ParkingObstacleKind::Cone:
      return CityFurniture::Prop(CityPropKind::Cone, parent, o.position, o.yaw);
    case ParkingObstacleKind::Barrier:
      return Knockable(parent, o);
    case ParkingObstacleKind::Bollard:
      return Bollard(parent, o);
    case ParkingObstacleKind::ParkedBus:
      return ParkedBus(parent, o);
    case ParkingObstacleKind::ParkedCar:
      return ParkedCar(parent, o);
  }
  // Reached by a kind that has no case above, so callers get null instead of an object.
  return nullptr;
}

void ParkingProps::PaintBay(CityMeshKit& kit, const ParkingSpotLayout& bay, bool closed) {
  const float rad = bay.yaw * 0.0174532925f;
  // Forward and right on the ground, in the same convention as ParkingReach: yaw 0 faces +z with
  // +x on the right, and yaw 90 faces +x with -z on the right.
  const Vector3 f{std::sin(rad), 0.0f, std::cos(rad)}, r{std::cos(rad), 0.0f, -std::sin(rad)};
  const float hw = 0.5f * bay.width, hl = 0.5f * bay.length;
  const auto line = [&](const Vector3& a, const Vector3& b) {
    kit.AddRibbon({bay.centre + a, bay.centre + b}, -0.5f * kLineWidth, 0.5f * kLineWidth,
                  kPaintLift, 2.0f);
  };
  // For a bay 4 m by 14.5 m at yaw 0, the long sides lie 2 m either side of the centre and run
  // from z -7.25 to 7.25. The far end is at +7.25, and `closed` adds the near end at -7.25.
  line(r * hw - f * hl, r * hw + f * hl);
  line(-r * hw - f * hl, -r * hw + f * hl);
  line(-r * hw + f * hl, r * hw + f * hl);
  if (closed) line(-r * hw - f * hl, r * hw - f * hl);
}

}  // namespace wh
