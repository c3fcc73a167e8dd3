/*
 * Chooses a livery texture for a parked car from its seed and sets it on the car's body materials,
 * along with a highlight colour for day or night. A car without a TrafficVehicle, or whose kind
 * has no textures, is left untouched.
 */
#include "content/traffic/ParkedCarLiveries.h"

#include "content/traffic/TrafficLiveries.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "state/MainMenuManager.h"

namespace wh {

void ParkedCarLiveries::Dress(GameObject& car, uint64_t seed) {
  auto* vehicle = car.GetComponent<TrafficVehicle>();
  if (!vehicle) return;
  // The modulo keeps any kind number inside the table.
  const TrafficCarKind& kind =
      TrafficCarKinds()[static_cast<size_t>(vehicle->kind) % kTrafficCarKindCount];
  const auto& textures = TrafficLiveries::Of(Engine::Current()).TexturesFor(kind.name);
  if (textures.empty()) return;
  Rng rng(seed);
  // The empty check above must stay ahead of this draw, which needs at least one texture to index.
  const auto& texture = textures[static_cast<size_t>(rng.Range(0, int(textures.size())))];
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  for (MeshRenderer* renderer : vehicle->bodyRenderers) {
    const auto paint = renderer ? renderer->SharedMaterial() : nullptr;
    if (!paint) continue;
    // The livery carries the colour; the paint only lights it.
    paint->mainTexture = texture;
    paint->color = Color::White();
    paint->SetColor("_SpecColor", night ? kind.nightColor : kind.dayColor);
  }
}

}  // namespace wh
