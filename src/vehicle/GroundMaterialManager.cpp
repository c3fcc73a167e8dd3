// Ground material lookup.
#include "vehicle/GroundMaterialManager.h"

namespace wh {

const GroundMaterial* GroundMaterialManager::GetGroundMaterial(
    const PhysicMaterial* physicMaterial) const {
  for (const GroundMaterial& entry : groundMaterials) {
    // Materials are compared by address, so a separate copy with equal settings does not match.
    if (entry.physicMaterial.get() == physicMaterial) return &entry;
  }
  return nullptr;
}

}  // namespace wh
