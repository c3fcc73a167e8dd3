// The villages: houses with facades and gabled roofs round each village's centre, off the
// tracks and the river, lamps beside the tracks that light at night, and the buildings'
// footprints, which the builder checks start poses against.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class OffroadGround;
class Transform;
struct OffroadMap;

struct BuildingFootprint {
  std::string name;
  Vector3 centre;
  float halfWidth = 0.0f, halfDepth = 0.0f;
  float yaw = 0.0f;  // degrees about +y

  bool Contains(const Vector3& p, float margin = 0.0f) const;
};

class OffroadVillages {
 public:
  static std::vector<BuildingFootprint> Build(Transform* parent, const OffroadMap& map,
                                              const OffroadGround& ground, bool night);
};

}  // namespace wh
