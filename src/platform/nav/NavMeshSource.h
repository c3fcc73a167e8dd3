// Marks an object's box or mesh collider as part of the navigation mesh: floor of an area type,
// or (NotWalkable) a solid obstacle that the mesh goes around.
#pragma once

#include "platform/core/Component.h"
#include "platform/nav/NavArea.h"
#include "platform/nav/NavMeshInput.h"

namespace wh {

class NavMeshSource : public Component {
 public:
  NavArea area = NavArea::Walkway;

  // Adds the collider's world-space triangles; logs when the object has no box or mesh collider.
  void Collect(NavMeshInput& input) const;
};

}  // namespace wh
