// Bus templates: builds a bus from its settings: body colliders (an upper box over the wheels
// and skirts between the wheel arches), wheel colliders, wheel mesh nodes, rigid body and
// controller, and the drawn model with its door, interior and the nodes the game finds.
#include "content/vehicles/BusPrefabs.h"

#include <algorithm>

#include "content/vehicles/BusAudio.h"
#include "content/vehicles/BusCabView.h"
#include "content/vehicles/BusControllerSettings.h"
#include "content/vehicles/BusDoor.h"
#include "content/vehicles/BusDriver.h"
#include "content/vehicles/BusEffects.h"
#include "content/vehicles/BusExterior.h"
#include "content/vehicles/BusInterior.h"
#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusProperties.h"
#include "content/vehicles/BusShape.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "transport/AutoParkMe.h"
#include "transport/BusPickDropDataHolder.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

namespace {

constexpr int kPlayerVehicleLayer = 8;

BoxCollider* AddBox(const char* name, Transform* parent, const Vector3& centre,
                    const Vector3& size) {
  GameObject* o = GameObject::Create(name, parent);
  o->layer = kPlayerVehicleLayer;
  o->transform->SetLocalPosition(centre);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

// The viewpoints of the LookAt view, around and above the bus.
void AddViewpoints(Transform* root, const BusSettings& s) {
  Transform* viewpoints = GameObject::Create("LookAtPositions", root)->transform;
  const Vector3 points[] = {
      {7.0f, 2.5f, s.length * 0.8f}, {-8.0f, 4.0f, -s.length}, {2.0f, 14.0f, -s.length * 1.3f}};
  for (const Vector3& p : points)
    GameObject::Create("Point", viewpoints)->transform->SetLocalPosition(p);
}

// The box round the whole body by which the collision-warning cameras find the bus's ends. It
// takes no part in contacts (the body's own boxes do), so it is switched off.
void AddHumanCollider(Transform* root, const BusSettings& s) {
  GameObject* o = GameObject::Create("HumanCollider", root);
  o->layer = kPlayerVehicleLayer;
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter({0.0f, s.height * 0.5f, 0.0f});
  box->SetSize({s.width, s.height, s.length});
  box->SetEnabled(false);
}

// The stop approach, with this bus's pedal values; it hides the level's driving display.
void AddAutoPark(GameObject& bus, const BusSettings& s) {
  auto* autoPark = bus.AddComponent<AutoParkMe>();
  autoPark->_autoParkSpeed = s.autoParkSpeed;
  autoPark->_autoParkBrake = s.autoParkBrake;
  autoPark->_autoParkSpeedOffroad = s.autoParkSpeedOffroad;
  autoPark->_autoParkBrakeOffroad = s.autoParkBrakeOffroad;
  autoPark->updateUIOnTerminal = [](bool show) {
    if (GamePlayManager* level = GamePlayManager::Instance()) level->UpdateUIOnTerminal(show);
  };
}

}  // namespace

GameObject* BuildBus(const BusSettings& s) {
  // Everything wakes together once the bus is complete (the controller needs its wheels).
  Engine::WakeDeferral wakeTogether(Engine::Current());
  GameObject* root = GameObject::Create(s.name.empty() ? "Bus" : s.name);
  root->tag = "Player";
  root->layer = kPlayerVehicleLayer;

  // The body: one box above the wheel tops, and skirts down to the ground clearance between
  // and beyond the wheel arches, so the wheels' own rays never start inside the body.
  const float r = s.wheelRadius;
  const float archTop = 2.0f * r + 0.1f;
  GameObject* body = GameObject::Create("Body", root->transform);
  body->layer = kPlayerVehicleLayer;
  if (s.height > archTop) {
    AddBox("Upper", body->transform, {0.0f, (archTop + s.height) * 0.5f, 0.0f},
           {s.width, s.height - archTop, s.length});
  }
  std::vector<std::pair<float, float>> arches;
  for (const BusAxle& a : s.axles) arches.emplace_back(a.z - r - 0.1f, a.z + r + 0.1f);
  std::sort(arches.begin(), arches.end());
  float from = -s.length * 0.5f;
  int skirt = 0;
  auto addSkirt = [&](float z0, float z1) {
    if (z1 - z0 < 0.1f || archTop <= s.groundClearance) return;
    const std::string name = fmt::format("Skirt{}", skirt++);
    AddBox(name.c_str(), body->transform,
           {0.0f, (s.groundClearance + archTop) * 0.5f, (z0 + z1) * 0.5f},
           {s.width, archTop - s.groundClearance, z1 - z0});
  };
  for (const auto& [z0, z1] : arches) {
    addSkirt(from, Mathf::Min(z0, s.length * 0.5f));
    from = Mathf::Max(from, z1);
  }
  addSkirt(from, s.length * 0.5f);

  AddViewpoints(root->transform, s);
  AddHumanCollider(root->transform, s);
  const BusShape shape = BusShape::From(s);
  const BusLivery livery = BusLivery::For(root->name);
  BuildBusExterior(root->transform, s, shape, livery);
  Animator* door = BuildBusDoor(root->transform, shape, livery);
  BuildBusInterior(root->transform, s, shape, livery);
  BuildBusDriver(root->transform->Find("Interior"), shape);
  auto* pickDrop = root->AddComponent<BusPickDropDataHolder>();
  pickDrop->_door = door;
  pickDrop->_enterance = root->transform->Find("Entrance");
  pickDrop->_passengersStuff = root->transform->Find("PassengersStuff")->gameObject;
  Transform* path = root->transform->Find("PassengersPathInsideBus");
  pickDrop->_passengersPathInsideBus = path->GetComponent<WaypointsGroup>();
  // A dropped passenger first walks back to the top of the stairs, then out.
  pickDrop->_waypointNumWhileUnborardingPassenger = 2;

  auto* rigidbody = root->AddComponent<Rigidbody>();
  rigidbody->SetMass(s.mass);
  rigidbody->SetInterpolation(RigidbodyInterpolation::Interpolate);

  // Wheels: the collider node sits half a travel above the wheel centre at rest.
  auto* controller = root->AddComponent<Torv_CarControllerV3>();
  GameObject* colliders = GameObject::Create("WheelColliders", root->transform);
  GameObject* meshes = GameObject::Create("WheelMeshes", root->transform);
  colliders->layer = kPlayerVehicleLayer;
  int axleIndex = 0;
  for (const BusAxle& a : s.axles) {
    for (int side = -1; side <= 1; side += 2) {
      const std::string name = fmt::format("Wheel{}{}", axleIndex, side < 0 ? 'L' : 'R');
      const Vector3 position(side * a.track * 0.5f, r + s.suspensionDistance * 0.5f, a.z);
      GameObject* node = GameObject::Create(name, colliders->transform);
      node->layer = kPlayerVehicleLayer;
      node->transform->SetLocalPosition(position);
      auto* col = node->AddComponent<WheelCollider>();
      col->radius = r;
      col->mass = s.wheelMass;
      col->suspensionDistance = s.suspensionDistance;
      col->suspensionSpring.spring = s.spring;
      col->suspensionSpring.damper = s.damper;
      GameObject* mesh = GameObject::Create(name, meshes->transform);
      mesh->transform->SetLocalPosition({position.x, r, position.z});
      BuildWheelLook(mesh->transform, r, static_cast<float>(side), livery);
      Torv_CarControllerV3::Wheel wheel;
      wheel.wheelCollider = col;
      wheel.wheelTransform = mesh->transform;
      wheel.steer = a.steer;
      wheel.drive = a.drive;
      wheel.brake = a.brake;
      wheel.handbrake = a.handbrake;
      controller->wheels.push_back(wheel);
    }
    ++axleIndex;
  }

  AddBusEffects(*root, shape);
  AddBusProperties(*root, s, shape, livery);
  root->AddComponent<BusCabView>();
  AddAutoPark(*root, s);
  AddBusAudio(*root, s);
  ApplyControllerSettings(s.controller, *controller);
  controller->ValidateSettings();
  return root;
}

Prefab BusPrefab(std::string busName) {
  return Prefab(busName, [busName] { return BuildBus(LoadBusSettings(busName)); });
}

}  // namespace wh
