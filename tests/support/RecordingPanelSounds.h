// Stands in for the sound manager's panel calls and records them: clips by name, music
// volumes and clicks in the order asked.
#pragma once

#include <string>
#include <vector>

#include "audio/IPanelSounds.h"

namespace wh::test {

struct RecordingPanelSounds : IPanelSounds {
  RecordingPanelSounds() { Register(this); }
  ~RecordingPanelSounds() override { Unregister(this); }
  void PlayCustomSound(const AudioClipPtr& clip) override { played.push_back(clip->Name()); }
  void AdjustMusicASVolume(float volume) override { musicVolumes.push_back(volume); }
  void PlayUiClick() override { ++clicks; }

  std::vector<std::string> played;
  std::vector<float> musicVolumes;
  int clicks = 0;
};

}  // namespace wh::test
