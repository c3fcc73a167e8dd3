/*
 * Centres the box half its height above the node, so its bottom face rests there.
 */
#include "content/world/WalkNodeMarker.h"

#include "platform/core/Transform.h"

namespace wh {

Bounds WalkNodeMarker::WorldBounds() const {
  const Vector3 feet = transform->Position();
  return Bounds(feet + Vector3{0.0f, 0.5f * kHeight, 0.0f},
                {2 * kHalfWidth, kHeight, 2 * kHalfWidth});
}

}  // namespace wh
