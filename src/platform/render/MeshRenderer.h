// Draws the mesh of the object's mesh filter with its materials (one per submesh; this engine's
// meshes have one, so the first material is used and the rest are kept for game code).
#pragma once

#include "platform/render/Renderer.h"

namespace wh {

class Mesh;

class MeshRenderer : public Renderer {
 public:
  // The mesh drawn (from the mesh filter on the same object), or null.
  Mesh* GetMesh() const;
  Bounds WorldBounds() const override;
  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
