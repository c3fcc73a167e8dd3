// Implemented by behaviours that take animation events: the animator offers each event to the
// receivers on its object, which dispatch on the event's function name.
#pragma once

#include "platform/anim/AnimationClip.h"

namespace wh {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when this receiver has a handler of that name.
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace wh
