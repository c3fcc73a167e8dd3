/*
 * Extends the finished city bus with a driver's view, a simple cab, lamps and a small behaviour
 * that reports on the drive. The prefab first builds the city bus and then hangs the extra objects
 * on it, sized from the bus settings. The behaviour does not drive: it reads speed and wheel data
 * from the vehicle controller and the gear from the vehicle input, both looked up in Awake. It
 * also sounds the horn on a key and passes on collisions above a threshold.
 */
#include "content/proving/ProvingBus.h"

#include <cmath>
#include <memory>

#include "content/vehicles/BusPrefabs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/V_Audio.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

// The mesh and material are taken by value and moved on. A caller that passes a named material
// keeps its own pointer, so several parts can share one material.
GameObject* Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const Vector3& localPosition) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(localPosition);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

void AddCab(Transform* bus, float length, float width) {
  // Shown only from the driver's seat, where the body is hidden: the dashboard, pillars and
  // the wheel frame the road.
  GameObject* cabObject = GameObject::Create("Cab", bus);
  Transform* cab = cabObject->transform;
  auto trim = std::make_shared<Material>(Color(0.2f, 0.2f, 0.22f), "Cab Trim");
  auto panel = std::make_shared<Material>(Color(0.32f, 0.33f, 0.36f), "Cab Panel");
  auto tyre = std::make_shared<Material>(Color(0.08f, 0.08f, 0.08f), "Cab Wheel");
  // The bus's origin is at the middle of its length, so the nose is half a length ahead. The parts
  // near the windscreen are placed back from here and follow a bus of another length.
  const float front = length / 2;
  Part("Dashboard", cab, MeshBuilder::Box({width - 0.1f, 0.7f, 0.7f}), trim,
       {0.0f, 1.35f, front - 0.4f});
  Part("Roof", cab, MeshBuilder::Box({width, 0.12f, length}), panel, {0.0f, 3.2f, 0.0f});
  // x is the side, -1 left and 1 right. The wall's centre is set in by 0.03, half its thickness,
  // so its outer face lies flush with the side of the bus.
  for (float x : {-1.0f, 1.0f}) {
    Part("Pillar", cab, MeshBuilder::Box({0.08f, 1.4f, 0.08f}), trim,
         {x * (width / 2 - 0.05f), 2.55f, front - 0.05f});
    Part("Wall", cab, MeshBuilder::Box({0.06f, 1.4f, length}), panel,
         {x * (width / 2 - 0.03f), 1.1f, 0.0f});
  }
  GameObject* wheel = Part("SteeringWheel", cab, MeshBuilder::Cylinder(0.22f, 0.03f, 20), tyre,
                           {-0.6f, 1.62f, front - 0.85f});
  wheel->transform->SetLocalEulerAngles({-35.0f, 0.0f, 0.0f});
  // The cab starts hidden, and whatever switches to the driver's view has to activate it.
  cabObject->SetActive(false);
}

LensFlare* Lamp(const char* name, Transform* parent, const Vector3& at, const Color& color,
                float brightness) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  auto* flare = go->AddComponent<LensFlare>();
  flare->color = color;
  flare->brightness = brightness;
  flare->size = 0.3f;
  return flare;
}

void AddLights(Transform* bus, float length) {
  // Headlights (spot lights, switched on at night) and tail lights that always glow.
  GameObject* lights = GameObject::Create("Lights", bus);
  // Both headlights hang under one object, so activating that object switches the pair. The tail
  // lamps are its siblings and are not affected.
  GameObject* head = GameObject::Create("Headlights", lights->transform);
  for (float x : {-0.95f, 0.95f}) {
    GameObject* lamp = GameObject::Create("Headlight", head->transform);
    lamp->transform->SetLocalPosition({x, 0.95f, length / 2 + 0.05f});
    lamp->transform->SetLocalEulerAngles({6.0f, 0.0f, 0.0f});
    auto* spot = lamp->AddComponent<Light>();
    spot->type = Light::Type::Spot;
    spot->color = {1.0f, 0.95f, 0.85f};
    spot->range = 40.0f;
    spot->spotAngle = 55.0f;
    spot->intensity = 3.0f;
    auto* flare = lamp->AddComponent<LensFlare>();
    flare->brightness = 1.0f;
    flare->size = 0.45f;
  }
  head->SetActive(false);
  const Color red{1.0f, 0.08f, 0.05f};
  Lamp("TailLeft", lights->transform, {-1.05f, 0.95f, -length / 2 - 0.05f}, red, 0.5f);
  Lamp("TailRight", lights->transform, {1.05f, 0.95f, -length / 2 - 0.05f}, red, 0.5f);
}

// Returns null when the city bus can't be built; the extras are added only to a bus that exists.
GameObject* BuildProvingBus(const Prefab& cityBus) {
  GameObject* bus = cityBus.Build();
  if (!bus) return nullptr;
  const BusSettings settings = LoadBusSettings("CityBus");
  Transform* t = bus->transform;
  // Where the camera rig's interior view sits: the driver's eye, looking a little down the road.
  GameObject* driverView = GameObject::Create("DriverView", t);
  // Measured back from the nose: a bus 12 long puts the eye at 12 / 2 - 1.7 = 4.3, behind the
  // steering wheel at 5.15.
  driverView->transform->SetLocalPosition({-0.6f, 2.2f, settings.length / 2 - 1.7f});
  driverView->transform->SetLocalEulerAngles({5.0f, 0.0f, 0.0f});
  AddCab(t, settings.length, settings.width);
  AddLights(t, settings.length);
  // The proving ground's own beams are the bus's night headlights.
  if (auto* properties = bus->GetComponent<VehicleProperties>())
    properties->_headLightEffect = t->Find("Lights/Headlights")->gameObject;

  // Added ahead of ProvingBus, whose Awake looks for this component on the same object.
  bus->AddComponent<VehicleInput>();
  auto* extras = bus->AddComponent<ProvingBus>();
  // The bus's own sounds: its vehicle audio plays the engine; the horn speaks through its source.
  if (auto* audio = bus->GetComponent<V_Audio>()) extras->hornSound = audio->HornAs.Get();
  return bus;
}

}  // namespace

Prefab ProvingBus::MakePrefab() {
  Prefab cityBus = BusPrefab("CityBus");
  // The lambda holds its own copy of the city bus prefab, so it does not depend on the local
  // variable after this function returns.
  return Prefab("CityBus", [cityBus] { return BuildProvingBus(cityBus); });
}

// Either lookup may find nothing. The methods below test the pointers and then report a speed of 0
// and gear "P".
void ProvingBus::Awake() {
  controller_ = GetComponent<Torv_CarControllerV3>();
  input_ = GetComponent<VehicleInput>();
}

float ProvingBus::SpeedKmh() const {
  return controller_ ? controller_->speed() * 3.6f : 0.0f;
}

std::string ProvingBus::GearName() const {
  // The gear is compared exactly with 1 and -1. Other values, 0 among them, read as "P".
  const float gear = input_ ? input_->inputs.gearInput : 0.0f;
  if (gear == 1.0f) return "D";
  if (gear == -1.0f) return "R";
  return "P";
}

// Averages the rim speed, angular speed times radius, over the driven wheels: 10 rad/s on a radius
// of 0.5 gives 5 m/s. The sign is dropped, so reversing also gives a positive figure. With no
// driven wheel the result is 0, which avoids a division by zero.
float ProvingBus::DrivenWheelSpeed() const {
  if (!controller_) return 0.0f;
  float sum = 0.0f;
  int driven = 0;
  for (const Torv_CarControllerV3::WheelData& wd : controller_->m_wheelData) {
    const WheelCollider* collider = wd.collider.Get();
    if (!wd.wheel.drive || !collider) continue;
    sum += std::fabs(wd.angularVelocity) * collider->radius;
    ++driven;
  }
  return driven ? sum / static_cast<float>(driven) : 0.0f;
}

void ProvingBus::Update() {
  // A press while the horn is still sounding is ignored, so the clip is not restarted.
  if (hornSound && Input::GetKeyDown(Key::G) && !hornSound->IsPlaying()) hornSound->Play();
}

void ProvingBus::OnCollisionEnter(const Collision& collision) {
  // The relative velocity counts the other object's motion too, so a standing bus that is struck
  // also records an impact. The default threshold of 3 km/h is about 0.83 m/s.
  const float kmh = collision.relativeVelocity.Magnitude() * 3.6f;
  if (kmh < impactThresholdKmh || !collision.gameObject) return;
  // Counted before the callback runs, so a listener that reads ImpactCount finds this impact
  // included.
  ++impacts_;
  Log::Info("Bus hit {} at {:.0f} km/h", collision.gameObject->name, kmh);
  if (onImpact) onImpact({collision.gameObject->name, kmh});
}

}  // namespace wh
