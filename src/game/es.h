// Quits the application while the back key (escape on a desktop) is held.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class es : public Behaviour {
 protected:
  void Update() override;
};

}  // namespace wh
