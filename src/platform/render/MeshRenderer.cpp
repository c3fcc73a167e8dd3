// World bounds from the mesh's local bounds.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace wh {

// Looked up on each call, so a mesh swapped in the filter is seen at once. The pointer does not
// own the mesh.
Mesh* MeshRenderer::GetMesh() const {
  auto* filter = gameObject->GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = GetMesh();
  const Bounds local = mesh ? mesh->GetBounds() : Bounds();
  return TransformBounds(transform->LocalToWorldMatrix(), local);
}

// The mesh is not copied here: it belongs to the mesh filter, whose own Clone shares it.
std::unique_ptr<Component> MeshRenderer::Clone() const {
  auto copy = std::make_unique<MeshRenderer>();
  copy->SetSharedMaterials(SharedMaterials());
  copy->SetEnabled(IsEnabled());
  copy->castShadows = castShadows;
  return copy;
}

}  // namespace wh
