// Picks the livery and the rider when the vehicle is enabled.
#include "ambient/TrafficVehicleReskin.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "state/MainMenuManager.h"

namespace wh {

// One texture is drawn for the whole vehicle, so its body renderers match. Without textures the
// materials keep the one they have and only the highlight colour changes.
void TrafficVehicleReskin::OnEnable() {
  if (_isBike) SpawnRider();
  std::shared_ptr<Texture2D> texture;
  if (!bodyTexures.empty()) {
    // The index relies on Range leaving out its upper bound: three textures give 0, 1 or 2.
    texture =
        bodyTexures[static_cast<size_t>(random.Range(0, static_cast<int>(bodyTexures.size())))];
  }
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  for (MeshRenderer* renderer : _bodyMesh) {
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) continue;
    if (texture) material->mainTexture = texture;
    material->SetColor("_SpecColor", night ? _nightColor : _dayColor);
  }
}

// The previous rider goes before the checks, so riders do not pile up over repeated enabling, and
// a bike without prefabs or a spawn point ends up with none. The new rider takes the spawn point's
// pose but becomes its sibling, not its child.
void TrafficVehicleReskin::SpawnRider() {
  if (_preSpawnedRider) Engine::Current().Destroy(_preSpawnedRider);
  _preSpawnedRider = nullptr;
  if (_riders.empty() || !_riderSpawnPos) return;
  const Prefab& rider =
      _riders[static_cast<size_t>(random.Range(0, static_cast<int>(_riders.size())))];
  _preSpawnedRider = Engine::Current().Instantiate(
      rider, _riderSpawnPos->Position(), _riderSpawnPos->Rotation(), _riderSpawnPos->Parent());
}

}  // namespace wh
