#include "platform/physics/TerrainShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/TerrainCollider.h"

namespace wh::physics_detail {
namespace {

// Bullet's heightfield reads the heights in place; this one holds on to them.
class OwningHeightfield final : public btHeightfieldTerrainShape {
 public:
  explicit OwningHeightfield(std::shared_ptr<const TerrainHeights> heights)
      : btHeightfieldTerrainShape(heights->columns, heights->rows, heights->heights.data(),
                                  heights->MinHeight(), heights->MaxHeight(), 1, false),
        heights_(std::move(heights)) {}

 private:
  std::shared_ptr<const TerrainHeights> heights_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MakeTerrainShape(const TerrainCollider& terrain,
                                                   const Vector3& absScale) {
  const std::shared_ptr<const TerrainHeights>& heights = terrain.heights();
  if (!heights) return nullptr;  // not given yet
  if (!heights->Valid()) {
    Log::Warning(
        "Terrain collider on '{}' has no usable heights (at least 2 x 2 samples, a cell size "
        "above zero); it collides with nothing",
        terrain.gameObject->name);
    return nullptr;
  }
  auto shape = std::make_unique<OwningHeightfield>(heights);
  shape->setLocalScaling(
      btVector3(heights->cellSize * absScale.x, absScale.y, heights->cellSize * absScale.z));
  // Rays walk the grid cell by cell; the accelerator lets them skip stretches above the ground.
  shape->buildAccelerator();
  return shape;
}

}  // namespace wh::physics_detail
