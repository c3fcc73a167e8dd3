// A mesh collider: a static triangle mesh, or (convex) the convex hull of the mesh's vertices,
// which is the only form a moving body can carry.
#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace wh {

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

  std::unique_ptr<Component> Clone() const override;

 private:
  std::shared_ptr<const CollisionMesh> sharedMesh_;
  bool convex_ = false;
};

}  // namespace wh
