/*
 * Fills a table of per-layer cull settings from the SingLay on the same object, taking layer names
 * from the engine.
 */
#include "camera/LayValDriving.h"

#include "camera/SingLay.h"
#include "platform/core/Engine.h"

namespace wh {

LayValDriving::LayValDriving() : LayInfoArray(SingLay::kLayerCount) {}

void LayValDriving::UpdateLayerNames() {
  const Layers& layers = Engine::Current().GetLayers();
  for (size_t i = 0; i < LayInfoArray.size() && i < static_cast<size_t>(Layers::kCount); ++i) {
    const std::string& name = layers.LayerToName(static_cast<int>(i));
    LayInfoArray[i].LayerName = name.empty() ? SingLay::kLayerNotDefined : name;
  }
}

// Copies only the default flag and the distance; without a SingLay just the names are refreshed.
void LayValDriving::Click() {
  UpdateLayerNames();
  singLay = GetComponent<SingLay>();
  if (singLay) {
    const auto& source = singLay->LayerCullInfoArray;
    for (size_t i = 0; i < LayInfoArray.size() && i < source.size(); ++i) {
      // An empty source entry leaves this table's values as they were.
      if (!source[i]) continue;
      LayInfoArray[i].UseDefaultCullDistance = source[i]->UseDefaultCullDistance;
      LayInfoArray[i].CullDistance = source[i]->CullDistance;
    }
  }
  UpdateLayerNames();
}

}  // namespace wh
