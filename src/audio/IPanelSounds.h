// The sound calls of the level-end panels, the tutorial and the rating prompt: a panel's own
// clips on the effects source, the music's volume at the end of the completion jingle, and the
// interface click. The sound manager implements them and registers itself; until it has,
// `Instance()` is null and the panels are silent.
#pragma once

#include "platform/audio/AudioClip.h"

namespace wh {

class IPanelSounds {
 public:
  static IPanelSounds* Instance() { return instance_; }
  static void Register(IPanelSounds* sounds) { instance_ = sounds; }
  static void Unregister(IPanelSounds* sounds) {
    if (instance_ == sounds) instance_ = nullptr;
  }

  virtual ~IPanelSounds() = default;
  virtual void PlayCustomSound(const AudioClipPtr& clip) = 0;
  // The music source's own volume (0..1), under the mixer's music level.
  virtual void AdjustMusicASVolume(float volume) = 0;
  virtual void PlayUiClick() = 0;

 private:
  static inline IPanelSounds* instance_ = nullptr;
};

}  // namespace wh
