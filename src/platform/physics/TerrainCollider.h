// A static ground of heights on a grid (see TerrainHeights): sample (0, 0) sits at the object's
// position, the grid runs along its +x and +z. Wheels, rays and bodies meet it as they meet a
// mesh collider, but it costs a fraction of the memory of the same ground as triangles. It
// cannot move with a body.
#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/TerrainHeights.h"

namespace wh {

class TerrainCollider : public Collider {
 public:
  const std::shared_ptr<const TerrainHeights>& heights() const { return heights_; }
  // Shared, not copied: the heights must not change while the collider uses them.
  void SetHeights(std::shared_ptr<const TerrainHeights> heights);

  // The ground's height under a world point (x and z; y is ignored), in world units; the
  // object's position when there are no heights.
  float SampleHeight(const Vector3& worldPosition) const;

  // The middle of the grid's box, where the physics engine centres the shape.
  Vector3 LocalCenter() const override;
  std::unique_ptr<Component> Clone() const override;

 private:
  std::shared_ptr<const TerrainHeights> heights_;
};

}  // namespace wh
