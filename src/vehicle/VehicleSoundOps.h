// The shared operations of the bus's continuous sounds: pitch and volume from a ratio or a
// speed, smoothed volume, and starting a looping source that is not yet playing.
#pragma once

namespace wh {

class AudioSource;

namespace VehicleSoundOps {

// Pitch and volume from `ratio` between their ends; starts the source looping when it is
// active and silent.
void ProcessContinuousAudio(AudioSource* audio, float ratio, float minPitch, float maxPitch,
                            float minVolume, float maxVolume);
// The same for the pitch alone.
void ProcessContinuousAudioPitch(AudioSource* audio, float ratio, float minPitch, float maxPitch);
// The volume moves towards `volume` by the fraction dt x rate (up or down).
void ProcessVolume(AudioSource* audio, float volume, float changeRateUp, float changeRateDown,
                   float dt);
// Below `cutoutSpeed` the source stops; up to `minSpeed` it fades in from silence and
// `cutoutPitch`; from there pitch and volume follow the speed up to `maxSpeed`.
void ProcessSpeedBasedAudio(AudioSource* audio, float speed, float cutoutSpeed, float minSpeed,
                            float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                            float minVolume, float maxVolume);

}  // namespace VehicleSoundOps
}  // namespace wh
