// Builds the game's mixer.
#include "content/audio/GameAudioMixer.h"

namespace wh {

std::shared_ptr<AudioMixer> MakeGameAudioMixer() {
  auto mixer = std::make_shared<AudioMixer>("GameAudioMixer");
  mixer->ExposeVolume("MusicVolume", mixer->AddGroup(kMusicGroup));
  mixer->ExposeVolume("SoundVolume", mixer->AddGroup(kSoundGroup));
  mixer->ExposeVolume("VehicleSound", mixer->AddGroup(kVehicleGroup));
  return mixer;
}

}  // namespace wh
