// Bus effects: glows placed on the lamps the exterior built, and the per-bus effect settings.
#include "content/vehicles/BusEffects.h"

#include "content/vehicles/BusShape.h"
#include "platform/core/Engine.h"
#include "platform/render/LensFlare.h"
#include "vehicle/VInteriorSettings.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VTyreParticles.h"

namespace wh {
namespace {

LensFlare* Glow(const char* name, Transform* parent, const Vector3& at, Color color, float size,
                float brightness) {
  GameObject* glow = GameObject::Create(name, parent);
  glow->transform->SetLocalPosition(at);
  auto* flare = glow->AddComponent<LensFlare>();
  flare->color = color;
  flare->size = size;
  flare->brightness = brightness;
  return flare;
}

// Each side's indicator glows, built with the exterior's lamps.
void CollectIndicators(GameObject& bus, VParticleEffects& effects) {
  const std::pair<const char*, std::vector<LensFlare*>*> sides[] = {
      {"Model/Lamps/IndicatorsLeft", &effects.leftIndicators},
      {"Model/Lamps/IndicatorsRight", &effects.rightIndicators}};
  for (const auto& [path, flares] : sides) {
    Transform* lamps = bus.transform->Find(path);
    if (!lamps) continue;
    for (Transform* glow : lamps->Children())
      if (auto* flare = glow->GetComponent<LensFlare>()) flares->push_back(flare);
  }
}

// Brake glows on the brake lamps (dim as tail glows until the brake is pressed), reversing glows
// just inboard of them, dark until reverse.
void AddRearGlows(GameObject& bus, const BusShape& b, VParticleEffects& effects) {
  Transform* lamps = bus.transform->Find("Model/Lamps/BrakeLamps");
  if (!lamps) return;
  const float y = b.bottom + 0.55f + 0.12f;
  const float x = b.HalfWidth() - 0.32f + 0.05f;
  const float z = b.rear - 0.08f;
  for (float side : {-1.0f, 1.0f}) {
    effects.brakeLights.push_back(
        Glow("BrakeGlow", lamps, {side * x, y, z}, Color(1.0f, 0.08f, 0.04f), 0.45f, 0.6f));
    effects.reverseLights.push_back(Glow("ReverseGlow", lamps, {side * (x - 0.3f), y, z},
                                         Color(1.0f, 1.0f, 0.95f), 0.35f, 0.0f));
  }
}

void AddViewSettings(GameObject& bus) {
  auto* view = bus.AddComponent<VInteriorSettings>();
  view->lookAtPoint = bus.transform->Find("CamTarget");
  view->lookAtPointY = bus.transform->Find("CamTargetY");
  view->driverView = bus.transform->Find("Interior/DriverView");
  view->driverView2nd = bus.transform->Find("Interior/DriverView2nd");
}

}  // namespace

void AddBusEffects(GameObject& bus, const BusShape& shape) {
  auto* effects = bus.AddComponent<VParticleEffects>();
  CollectIndicators(bus, *effects);
  AddRearGlows(bus, shape, *effects);
  auto* tyres = bus.AddComponent<VTyreParticles>();
  // A bus's twin tyres leave a wide mark; a bus skids at lower slip than a car.
  tyres->tireWidth = 0.35f;
  tyres->minSlip = 0.5f;
  tyres->maxSlip = 3.0f;
  AddViewSettings(bus);
}

}  // namespace wh
