// A trigger ahead of the bus that clears traffic out of its way while it is switched on (by
// the automatic stop approach and the reset button); it switches itself off after 2 s.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class TrafficRemover : public Behaviour {
 public:
  static constexpr double kActiveTime = 2.0;
  static constexpr const char* kTrafficLayer = "Traffic";
  // The traffic car's own sensor ahead of it; touching it leaves the car alone.
  static constexpr const char* kFrontTriggerName = "FrontTrigger";

  void OnEnable() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace wh
