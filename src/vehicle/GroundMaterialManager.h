// The scene's table of ground materials, looked up by the physics material of what a wheel or
// the body touches.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "vehicle/GroundMaterial.h"

namespace wh {

class GroundMaterialManager : public Behaviour {
 public:
  std::vector<GroundMaterial> groundMaterials;

  // The first entry for this material (an entry without one matches ground without one), or
  // null. The result points into `groundMaterials`, which the scene sets up once.
  const GroundMaterial* GetGroundMaterial(const PhysicMaterial* physicMaterial) const;
};

}  // namespace wh
