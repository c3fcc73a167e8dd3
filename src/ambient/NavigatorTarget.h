// A marker where the route should lead: each time it is enabled it hands its position to the
// road navigator of the scene, when there is one.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class NavigatorTarget : public Behaviour {
 protected:
  void OnEnable() override;
};

}  // namespace wh
