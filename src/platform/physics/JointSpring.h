// A spring-damper: spring rate (N/m), damper (N·s/m) and the rest position it pulls towards.
#pragma once

namespace wh {

struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  // For a wheel suspension: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
};

}  // namespace wh
