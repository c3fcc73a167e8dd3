// A planned path: its corners from start to end, and whether it reaches the asked-for end.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  float Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
      total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
  }
};

// A point on the mesh found near a query point.
struct NavMeshHit {
  Vector3 position;
  float distance = 0.0f;
  bool hit = false;
};

}  // namespace wh
