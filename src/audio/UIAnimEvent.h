// Receives animation events on interface and garage objects and turns them into the sound
// manager's sounds; without a sound manager the events are silent.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace wh {

class UIAnimEvent : public Behaviour {
 public:
  void PlaySound(const AudioClipPtr& clip);
  void PlayRandomBrakeSound();
};

}  // namespace wh
