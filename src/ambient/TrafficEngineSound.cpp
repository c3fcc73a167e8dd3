// Pitch and loudness of a traffic car's engine from its speed.
#include "ambient/TrafficEngineSound.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/packages/traffic/TrafficVehicle.h"

namespace wh {

float TrafficEngineSound::PitchAt(float speed) const {
  return Mathf::Lerp(idlePitch, topPitch, std::fabs(speed) / topSpeed);
}

float TrafficEngineSound::VolumeAt(float speed) const {
  return Mathf::Lerp(idleVolume, topVolume, std::fabs(speed) / topSpeed);
}

bool TrafficEngineSound::InEarshot() const {
  const ListenerFrame& ear = AudioSystem::Get().Listener();
  const float reach = source->maxDistance + 10.0f;
  return ear.present &&
         (source->transform->Position() - ear.position).SqrMagnitude() < reach * reach;
}

void TrafficEngineSound::OnEnable() {
  // A car joining the traffic comes in at its own speed, not revving up from rest.
  if (!source || !vehicle) return;
  source->pitch = PitchAt(vehicle->speed);
  source->volume = VolumeAt(vehicle->speed);
  source->SetEnabled(InEarshot());
}

void TrafficEngineSound::Update() {
  if (!source || !vehicle) return;
  const bool heard = InEarshot();
  if (heard != source->IsEnabled()) source->SetEnabled(heard);
  if (!heard) return;
  // A loop given its clip after the source woke has not started yet.
  if (!source->IsPlaying() && source->clip) source->Play();
  source->pitch =
      Mathf::MoveTowards(source->pitch, PitchAt(vehicle->speed), pitchRate * Time::DeltaTime());
  source->volume = VolumeAt(vehicle->speed);
}

}  // namespace wh
