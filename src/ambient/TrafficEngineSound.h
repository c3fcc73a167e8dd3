// A traffic car's engine: a looping 3D source whose pitch and loudness rise with the car's
// speed, from a tick-over at rest to the clip's own pitch at `topSpeed`. It follows the speed
// gently, as an engine takes a moment to rev up. Out of earshot the source is switched off, so
// the far side of the traffic costs the mix nothing.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class AudioSource;
class TrafficVehicle;

class TrafficEngineSound : public Behaviour {
 public:
  TrafficVehicle* vehicle = nullptr;
  AudioSource* source = nullptr;
  float idlePitch = 0.45f;
  float topPitch = 1.0f;
  float topSpeed = 14.0f;  // metres per second
  float idleVolume = 0.12f;
  float topVolume = 0.3f;
  // How far the pitch may move in a second (a whole range in about half a second).
  float pitchRate = 1.2f;

  // The pitch and volume the engine heads for at `speed`.
  float PitchAt(float speed) const;
  float VolumeAt(float speed) const;
  // Within the source's reach of the heard listener (with a margin, so that a car on the edge
  // does not flicker on and off).
  bool InEarshot() const;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace wh
