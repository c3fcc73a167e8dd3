#include "content/vehicles/BusProperties.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/level/LevelBusHeadlights.h"
#include "content/vehicles/BusPart.h"
#include "content/vehicles/MeshMerger.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VehiclePause.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

GameObject* Child(Transform* root, const char* path) {
  Transform* t = root->Find(path);
  return t ? t->gameObject : nullptr;
}

// A plainer wheel at the cab wheel's place, seen through the windscreen from outside (the cab
// itself is drawn only from inside).
GameObject* AddOutsideWheel(Transform* root, const BusLivery& l) {
  Transform* cabWheel = root->Find("Interior/Cab/SteeringWheel");
  Transform* interior = root->Find("Interior");
  if (!cabWheel || !interior) return nullptr;
  MeshMerger ring;
  constexpr int kSegments = 8;
  for (int i = 0; i < kSegments; ++i) {
    const float a = i * 360.0f / kSegments;
    const float rad = a * Mathf::kDeg2Rad;
    ring.Add(*MeshBuilder::Box({0.04f, 0.04f, 0.2f}),
             {0.24f * std::cos(rad), 0.0f, 0.24f * std::sin(rad)},
             Quaternion::Euler(0.0f, -a, 0.0f));
  }
  ring.Add(MeshBuilder::Box({0.46f, 0.03f, 0.05f}), Vector3::Zero());
  GameObject* wheel = BusPart("SteeringWheelExt", interior, ring.Build("Outside Steering Wheel"),
                              l.tyre, interior->InverseTransformPoint(cabWheel->Position()));
  wheel->transform->SetLocalRotation(cabWheel->LocalRotation());
  return wheel;
}

// The beams and two glows at the head lamps, lit at night only.
GameObject* AddHeadLightEffect(GameObject& bus, const BusShape& b) {
  GameObject* effect = GameObject::Create("HeadLightEffect", bus.transform);
  AddHeadlightBeams(&bus, effect->transform);
  const float lampY = b.bottom + 0.55f;
  const float x = b.HalfWidth() - 0.32f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject* glow = GameObject::Create("Glow", effect->transform);
    glow->transform->SetLocalPosition({side * x, lampY, b.front + 0.08f});
    auto* flare = glow->AddComponent<LensFlare>();
    flare->color = Color{1.0f, 0.95f, 0.85f, 1.0f};
    flare->size = 0.5f;
    flare->brightness = 1.0f;
  }
  effect->SetActive(false);
  return effect;
}

struct SprayLook {
  const char* name;
  Color color;
};

// Water thrown up behind a tyre: a short cone back and up, falling and spreading as it fades.
ParticleSystem* AddSpray(Transform* parent, const std::string& name, const Vector3& at,
                         const Color& color) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(at);
  o->transform->SetLocalEulerAngles({-20.0f, 180.0f, 0.0f});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 1.0f;
  ps->startLifetime = {0.6f, 1.0f};
  ps->startSpeed = {2.0f, 4.0f};
  ps->startSize = {0.35f, 0.6f};
  ps->startRotation = {0.0f, 360.0f};
  ps->startColor = color;
  ps->gravityModifier = 0.6f;
  ps->maxParticles = 120;
  ps->rateOverTime = 60.0f;
  ps->shape = ParticleSystem::Shape::Cone;
  ps->shapeRadius = 0.15f;
  ps->shapeAngle = 20.0f;
  ps->endSizeMultiplier = 3.0f;
  ps->endAlphaMultiplier = 0.0f;
  return ps;
}

// One spray set per look behind the front and rear axles' tyres, hidden until a rainy level.
void AddWheelSpray(GameObject& bus, const BusSettings& s, VehicleProperties& properties) {
  if (s.axles.empty()) return;
  const auto [front, rear] = std::minmax_element(
      s.axles.begin(), s.axles.end(), [](const BusAxle& a, const BusAxle& c) { return a.z > c.z; });
  GameObject* group = GameObject::Create("WheelSpray", bus.transform);
  const SprayLook looks[] = {{"Day", {0.9f, 0.92f, 0.95f, 0.55f}},
                             {"Night", {0.62f, 0.66f, 0.74f, 0.5f}}};
  for (const SprayLook& look : looks) {
    auto& set =
        look.name[0] == 'D' ? properties._dayFourWheelsRainPS : properties._nightFourWheelsRainPS;
    Transform* node = GameObject::Create(look.name, group->transform)->transform;
    for (const BusAxle* axle : {&*front, &*rear}) {
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 at{side * axle->track * 0.5f, 0.15f, axle->z - s.wheelRadius * 0.8f};
        ParticleSystem* ps = AddSpray(
            node,
            fmt::format("Spray{}{}", axle == &*front ? "Front" : "Rear", side < 0 ? 'L' : 'R'), at,
            look.color);
        ps->gameObject->SetActive(false);
        set.emplace_back(ps);
      }
    }
  }
}

// Drops running slowly down a pane; the emitter's forward points down the glass.
void AddDrops(Transform* parent, const char* name, const Vector3& at, const Vector3& box) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(at);
  o->transform->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
  ps->startLifetime = {3.0f, 6.0f};
  ps->startSpeed = {0.02f, 0.12f};
  ps->startSize = {0.025f, 0.06f};
  ps->startColor = Color{0.72f, 0.8f, 0.92f, 0.4f};
  ps->maxParticles = 250;
  ps->rateOverTime = 40.0f;
  ps->shape = ParticleSystem::Shape::Box;
  ps->shapeBoxSize = box;
  ps->endAlphaMultiplier = 0.3f;
}

// Rain on the windscreen and the panes beside the driver, seen from the interior views.
Prefab RainOnGlassPrefab(const BusShape& b) {
  return Prefab("RainOnGlass", [b] {
    GameObject* rain = GameObject::Create("RainOnGlass");
    const float screenBottom = std::max(b.archTop + 0.1f, b.floorY + 0.55f);
    const float screenTop = b.height - 0.5f;
    // A box shape turned to point down: its local y runs along the bus, its z up the pane.
    AddDrops(rain->transform, "Windscreen",
             {0.0f, (screenTop + screenBottom) * 0.5f, b.front - 0.04f},
             {b.width - 0.3f, 0.01f, screenTop - screenBottom});
    const float paneLength = std::min(2.5f, b.front - b.driverZ);
    const float winH = b.windowTop - b.windowBottom;
    for (float side : {-1.0f, 1.0f}) {
      AddDrops(rain->transform, side < 0 ? "LeftPane" : "RightPane",
               {side * (b.HalfWidth() - 0.04f), (b.windowTop + b.windowBottom) * 0.5f,
                b.front - 0.45f - paneLength * 0.5f},
               {0.01f, paneLength, winH});
    }
    return rain;
  });
}

}  // namespace

void AddBusProperties(GameObject& bus, const BusSettings& s, const BusShape& b,
                      const BusLivery& l) {
  Transform* root = bus.transform;
  auto* properties = bus.AddComponent<VehicleProperties>();
  if (Transform* glass = root->Find("Model/Glass")) {
    properties->vehicleBody = glass->GetComponent<MeshRenderer>();
  }
  properties->glassMaterialIndex = 0;
  properties->_driver = Child(root, "Interior/Driver");
  properties->_steeringInt = Child(root, "Interior/Cab/SteeringWheel");
  properties->_steerExt = AddOutsideWheel(root, l);
  properties->_sideMirrors = Child(root, "Model/SideMirrors");
  properties->_lights = Child(root, "Model/Lamps");
  properties->_exteriorBody = Child(root, "Model/Paint");
  properties->_singleBusBody = Child(root, "Interior/Shell");
  properties->_headLightEffect = AddHeadLightEffect(bus, b);
  properties->_rsPrefab = RainOnGlassPrefab(b);
  properties->_camTarget = root->Find("CamTarget");
  properties->_camTargetY = root->Find("CamTargetY");
  properties->_busBodyParent = root;
  properties->_speedNeedle = root->Find("Interior/Cab/Speedometer/Needle");
  AddWheelSpray(bus, s, *properties);
  // Built as seen from outside: the cab is drawn only from inside, and the bus's effects turn
  // the outside wheel.
  if (GameObject* cab = Child(root, "Interior/Cab")) cab->SetActive(false);
  if (auto* effects = bus.GetComponent<VParticleEffects>()) {
    if (GameObject* wheel = properties->_steerExt.Get()) effects->steeringWheel = wheel->transform;
    effects->degreesOfRotation = VehicleProperties::kExteriorWheelDegrees;
  }
  // P already selects the park gear on the driving panel, so the pause is left to code.
  bus.AddComponent<VehiclePause>()->key = Key::None;
}

}  // namespace wh
