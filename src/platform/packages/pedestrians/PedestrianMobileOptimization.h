// A pedestrian's switch for the cheaper behaviour on small devices (fewer avoidance checks).
#pragma once

#include "platform/core/Component.h"

namespace wh {

class PedestrianMobileOptimization : public Component {
 public:
  bool optimize = false;
};

}  // namespace wh
