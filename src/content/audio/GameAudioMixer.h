// The game's mixer: music, sound (effects and voices) and vehicle groups under Master, with
// their volumes exposed as "MusicVolume", "SoundVolume" and "VehicleSound" in decibels.
#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"

namespace wh {

inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kSoundGroup = "Sound";
inline constexpr const char* kVehicleGroup = "Vehicle";

std::shared_ptr<AudioMixer> MakeGameAudioMixer();

}  // namespace wh
