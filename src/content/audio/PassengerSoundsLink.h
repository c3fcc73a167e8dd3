// Hands the stops' and passengers' sound calls (declared in the transport folder, above the
// sound manager's) to the sound manager; skipped while it has not registered.
#pragma once

#include "transport/IPassengerSounds.h"

namespace wh {

class PassengerSoundsLink : public IPassengerSounds {
 public:
  // Registers the one link of the process (once).
  static void Install();

  void MakeNextStopAnnouncement(const AudioClipPtr& terminalName) override;
  void AdjustMusicVolumeToLow(float seconds) override;
  void PlayCustomSound(const AudioClipPtr& clip) override;
  void PlayOneOf(const std::vector<AudioClipPtr>& clips) override;
  void PlayComplements(bool male) override;
  void PlayBye(bool male) override;
  void PlayComplains(bool male) override;
};

}  // namespace wh
