/*
 * Swaps in the far mesh, if one is set, strictly beyond the switching distance, comparing squares
 * so that no square root is needed.
 */
#include "platform/render/LodMesh.h"

namespace wh {

const std::shared_ptr<Mesh>& LodMesh::Pick(const std::shared_ptr<Mesh>& near,
                                           float sqrDistance) const {
  return far && sqrDistance > distance * distance ? far : near;
}

std::unique_ptr<Component> LodMesh::Clone() const {
  auto copy = std::make_unique<LodMesh>();
  copy->far = far;
  copy->distance = distance;
  copy->farCastsShadows = farCastsShadows;
  return copy;
}

}  // namespace wh
