/*
 * Builds a complete bus from primitives in code: collision box, exterior, cab, wheels, lamps,
 * sounds and body, with no model loaded. The driver component is created partway through because
 * the wheel loop and the sound setup fill in its fields. The Rigidbody comes after the wheel
 * colliders. Exterior and cab are separate branches under the bus, so a view can show one and hide
 * the other. The measurements below are shared by the shapes, the collider and the lamps, so they
 * change together.
 */
#include "content/proving/ProvingBusPrefab.h"

#include <memory>

#include "content/audio/ClipLibrary.h"
#include "content/proving/ProvingBusDriver.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kMass = 12000.0f;
// Used for the collider, the visible tyre and the mounting height, which have to agree for the
// tyre to meet the road.
constexpr float kWheelRadius = 0.5f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 320000.0f;
// Noses, tails and lamps are placed from this length, but the axle positions and the driver's eye
// are plain numbers that do not follow it.
constexpr float kLength = 12.0f;
constexpr float kWidth = 2.55f;

// Taking the material by value lets callers hand the same one to many parts; paint, glass and trim
// each serve more than one here.
GameObject* Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const Vector3& localPosition) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(localPosition);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

// A lamp is a flare without a Light component, so it glows but casts no light on the scene.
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

GameObject* BuildBus() {
  GameObject* bus = GameObject::Create("CityBus");
  bus->tag = "Player";
  bus->layer = 8;  // "PlayerVehicle"
  Transform* t = bus->transform;

  auto* chassis = bus->AddComponent<BoxCollider>();
  // With a height of 2.8 around 1.85 the box spans 0.45 to 3.25. It clears the road by 0.45, which
  // leaves the wheels to carry the bus.
  chassis->SetCenter({0.0f, 1.85f, 0.0f});
  chassis->SetSize({kWidth, 2.8f, kLength});

  // Body: yellow sides, a dark window band, the windscreen and a grey roof line.
  auto paint = std::make_shared<Material>(Color(0.96f, 0.74f, 0.08f), "Bus Paint");
  paint->SetColor("_SpecColor", Color(0.35f, 0.35f, 0.35f));
  auto glass = std::make_shared<Material>(Color(0.12f, 0.16f, 0.2f), "Bus Glass");
  glass->SetColor("_SpecColor", Color(0.7f, 0.7f, 0.7f));
  auto trim = std::make_shared<Material>(Color(0.2f, 0.2f, 0.22f), "Bus Trim");
  auto tyre = std::make_shared<Material>(Color(0.08f, 0.08f, 0.08f), "Tyre");
  // The shell is what the chase view sees; the cab is what the driver sees from inside it.
  Transform* shell = GameObject::Create("Exterior", t)->transform;
  Part("Body", shell, MeshBuilder::RoundedBox({kWidth, 2.7f, kLength}, 0.3f), paint,
       {0.0f, 1.9f, 0.0f});
  // The band is 0.04 wider than the body, so the glass stands 0.02 out on either side and isn't
  // buried in the paint. Being 1.6 shorter and set back by 0.4, it runs from z = -5.6 to 4.8.
  Part("Windows", shell, MeshBuilder::Box({kWidth + 0.04f, 1.0f, kLength - 1.6f}), glass,
       {0.0f, 2.45f, -0.4f});
  // The pane is 0.06 thick and centred 0.01 ahead of the nose, so 0.04 of it shows in front of the
  // body.
  Part("Windscreen", shell, MeshBuilder::Box({kWidth - 0.3f, 1.5f, 0.06f}), glass,
       {0.0f, 2.2f, kLength / 2 + 0.01f});
  Part("RearWindow", shell, MeshBuilder::Box({kWidth - 0.4f, 1.0f, 0.06f}), glass,
       {0.0f, 2.45f, -kLength / 2 - 0.01f});
  Part("Destination", shell, MeshBuilder::Box({kWidth - 0.6f, 0.35f, 0.06f}), trim,
       {0.0f, 3.0f, kLength / 2 + 0.01f});
  Part("Bumper", shell, MeshBuilder::Box({kWidth, 0.35f, 0.2f}), trim,
       {0.0f, 0.7f, kLength / 2 + 0.02f});
  Part("RearBumper", shell, MeshBuilder::Box({kWidth, 0.35f, 0.2f}), trim,
       {0.0f, 0.7f, -kLength / 2 - 0.02f});
  // The cab repeats the roof and walls because the driver's view can't rely on the exterior being
  // shown.
  GameObject* cabObject = GameObject::Create("Cab", t);
  Transform* cab = cabObject->transform;
  auto panel = std::make_shared<Material>(Color(0.32f, 0.33f, 0.36f), "Cab Panel");
  const float front = kLength / 2;
  Part("Dashboard", cab, MeshBuilder::Box({kWidth - 0.1f, 0.7f, 0.7f}), trim,
       {0.0f, 1.35f, front - 0.4f});
  Part("Roof", cab, MeshBuilder::Box({kWidth, 0.12f, kLength}), panel, {0.0f, 3.2f, 0.0f});
  Part("Header", cab, MeshBuilder::Box({kWidth, 0.35f, 0.1f}), paint, {0.0f, 3.05f, front - 0.02f});
  // x picks the side. The walls are set in by half their thickness, which keeps their outer faces
  // within the bus's width.
  for (float x : {-1.0f, 1.0f}) {
    Part("Pillar", cab, MeshBuilder::Box({0.08f, 1.4f, 0.08f}), trim,
         {x * (kWidth / 2 - 0.05f), 2.55f, front - 0.05f});
    Part("Wall", cab, MeshBuilder::Box({0.06f, 1.4f, kLength}), panel,
         {x * (kWidth / 2 - 0.03f), 1.1f, 0.0f});
  }
  GameObject* wheel = Part("SteeringWheel", cab, MeshBuilder::Cylinder(0.22f, 0.03f, 20), tyre,
                           {-0.6f, 1.62f, front - 0.85f});
  wheel->transform->SetLocalEulerAngles({-35.0f, 0.0f, 0.0f});
  // Inactive at first, so the exterior is what a new bus shows.
  cabObject->SetActive(false);
  // Where the camera rig's interior view sits: the driver's eye, looking a little down the road.
  GameObject* driverView = GameObject::Create("DriverView", t);
  // The eye is 1.7 behind the nose at 6, and 0.58 above the steering wheel on the same side.
  driverView->transform->SetLocalPosition({-0.6f, 2.2f, 4.3f});
  driverView->transform->SetLocalEulerAngles({5.0f, 0.0f, 0.0f});

  // Created before the wheels because the loop below appends each one to its list.
  auto* driver = bus->AddComponent<ProvingBusDriver>();
  GameObject* wheelsRoot = GameObject::Create("Wheels", t);
  struct Spot {
    const char* name;
    float x, z;
    bool front;
  };
  // The axles are 3.9 + 2.6 = 6.5 apart, and the body reaches 2.1 beyond the front axle and 3.4
  // beyond the rear.
  const Spot spots[] = {{"FrontLeft", -1.05f, 3.9f, true},
                        {"FrontRight", 1.05f, 3.9f, true},
                        {"RearLeft", -1.05f, -2.6f, false},
                        {"RearRight", 1.05f, -2.6f, false}};
  for (const Spot& s : spots) {
    GameObject* w = GameObject::Create(s.name, wheelsRoot->transform);
    // The wheel hangs so that it rests at half travel with its centre a radius above the road.
    w->transform->SetLocalPosition({s.x, kWheelRadius + kTravel * 0.5f, s.z});
    auto* wheel = w->AddComponent<WheelCollider>();
    wheel->radius = kWheelRadius;
    wheel->suspensionDistance = kTravel;
    wheel->suspensionSpring.spring = kSpring;
    wheel->suspensionSpring.damper = 24000.0f;
    // Half of the travel, matching the half travel added to the mounting height above. If one
    // changes, the other has to follow or the bus will sit too high or too low.
    wheel->suspensionSpring.targetPosition = 0.5f;
    wheel->mass = 80.0f;
    wheel->wheelDampingRate = 2.0f;
    // The tyre is a separate child, so the driver can set its pose each frame without moving the
    // collider it reads that pose from.
    GameObject* visual = Part("Tyre", w->transform, MeshBuilder::Cylinder(kWheelRadius, 0.32f, 16),
                              tyre, Vector3::Zero());
    // Front wheels steer and rear wheels drive. As the driver puts the handbrake on unsteered
    // wheels, it acts on the rear pair.
    driver->wheels.push_back({wheel, visual->transform, s.front, !s.front});
  }

  // Lamps: headlights (spot lights at night), tail lights always.
  GameObject* lights = GameObject::Create("Lights", t);
  // One parent for both headlights lets them be switched together, while the tail lamps outside it
  // stay lit.
  GameObject* head = GameObject::Create("Headlights", lights->transform);
  for (float x : {-0.95f, 0.95f}) {
    GameObject* lamp = GameObject::Create("Headlight", head->transform);
    lamp->transform->SetLocalPosition({x, 0.95f, kLength / 2 + 0.05f});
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
  Lamp("TailLeft", lights->transform, {-1.05f, 0.95f, -kLength / 2 - 0.05f}, {1.0f, 0.08f, 0.05f},
       0.5f);
  Lamp("TailRight", lights->transform, {1.05f, 0.95f, -kLength / 2 - 0.05f}, {1.0f, 0.08f, 0.05f},
       0.5f);

  // Sounds: an engine loop whose pitch follows the revs, and the horn.
  ClipLibrary& clips = ClipLibrary::Get();
  // The source sits on the bus itself, and the driver's Update starts it whenever it isn't
  // playing.
  auto* engineSound = bus->AddComponent<AudioSource>();
  engineSound->clip = clips.Clip("engine_loop");
  engineSound->loop = true;
  engineSound->volume = 0.5f;
  engineSound->spatialBlend = 0.0f;
  driver->engineSound = engineSound;
  GameObject* hornObject = GameObject::Create("Horn", t);
  auto* horn = hornObject->AddComponent<AudioSource>();
  horn->clip = clips.Clip("horn_0");
  // Without this the horn could sound as soon as the bus appears; it is meant to wait for the key.
  horn->playOnAwake = false;
  driver->hornSound = horn;

  // The body last, so that the wheels share out its mass as they join.
  auto* body = bus->AddComponent<Rigidbody>();
  body->SetMass(kMass);
  // The centre of mass lies well below the middle of the box at 1.85, which makes the bus harder
  // to tip in a bend. At z = 0.4 it is 3.0 ahead of the rear axle, so the front axle bears 3.0 /
  // 6.5, about 46 percent of the weight, and the driven rear axle about 54.
  body->SetCenterOfMass({0.0f, 1.0f, 0.4f});
  body->SetAngularDrag(0.3f);
  return bus;
}

}  // namespace

// The prefab is given the build function and not a finished bus, so the objects are created when
// it is built.
Prefab MakeProvingBusPrefab() {
  return Prefab("CityBus", BuildBus);
}

}  // namespace wh
