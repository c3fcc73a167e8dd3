// The game's mixer: music, sound (effects and voices) and vehicle groups under Master (the
// vehicle group under a fixed headroom level), with
// their volumes exposed as "MusicVolume", "SoundVolume" and "VehicleSound" in decibels.
#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"

namespace wh {

class Engine;

inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kSoundGroup = "Sound";
inline constexpr const char* kVehicleGroup = "Vehicle";
// The vehicle group's parent, at a fixed level that gives the buses' layers headroom.
inline constexpr const char* kVehicleLevelGroup = "VehicleLevel";
inline constexpr float kVehicleHeadroomDb = -6.0f;

// A mixer of its own (fixture scenes, tests).
std::shared_ptr<AudioMixer> MakeGameAudioMixer();
// The one mixer of the engine's game, whose volumes the sound manager sets: every source of the
// game's flow (the buses' too) routes to its groups.
std::shared_ptr<AudioMixer> SharedGameAudioMixer(Engine& engine);

}  // namespace wh
