// The sound calls of stops and passengers: the spoken next-stop name, the greeting that lowers
// the music for a moment, and the dropped passengers' lines. The sound manager implements them
// and registers itself; until it has, `Instance()` is null and stops and passengers are silent.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace wh {

class IPassengerSounds {
 public:
  static IPassengerSounds* Instance() { return instance_; }
  static void Register(IPassengerSounds* sounds) { instance_ = sounds; }
  static void Unregister(IPassengerSounds* sounds) {
    if (instance_ == sounds) instance_ = nullptr;
  }

  virtual ~IPassengerSounds() = default;
  virtual void MakeNextStopAnnouncement(const AudioClipPtr& terminalName) = 0;
  virtual void AdjustMusicVolumeToLow(float seconds) = 0;
  virtual void PlayCustomSound(const AudioClipPtr& clip) = 0;
  // One of `clips`, drawn by the sound's own random numbers so that a greeting never moves the
  // game's; the default plays the first.
  virtual void PlayOneOf(const std::vector<AudioClipPtr>& clips) {
    if (!clips.empty()) PlayCustomSound(clips.front());
  }
  virtual void PlayComplements(bool male) = 0;
  virtual void PlayBye(bool male) = 0;
  virtual void PlayComplains(bool male) = 0;

 private:
  static inline IPassengerSounds* instance_ = nullptr;
};

}  // namespace wh
