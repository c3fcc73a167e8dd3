// Copy support: a copied object shares the mesh.
#include "platform/render/MeshFilter.h"

#include "platform/render/Mesh.h"

namespace wh {

std::unique_ptr<Component> MeshFilter::Clone() const {
  auto copy = std::make_unique<MeshFilter>();
  copy->mesh = mesh;
  return copy;
}

}  // namespace wh
