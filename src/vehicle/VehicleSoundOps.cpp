/*
 * Sets pitch and volume on a source handed in by the caller and keeps no state of its own, so the
 * functions are meant to be called repeatedly with fresh values. Each one ignores a null source.
 * Only the volume smoothing leaves playback alone.
 */
#include "vehicle/VehicleSoundOps.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"

namespace wh::VehicleSoundOps {
namespace {

void KeepLooping(AudioSource& audio) {
  audio.loop = true;
  // The playing check keeps repeated calls from restarting the sound at its beginning.
  if (!audio.IsPlaying() && audio.IsActiveAndEnabled()) audio.Play();
}

}  // namespace

void ProcessContinuousAudio(AudioSource* audio, float ratio, float minPitch, float maxPitch,
                            float minVolume, float maxVolume) {
  if (!audio) return;
  audio->pitch = Mathf::Lerp(minPitch, maxPitch, ratio);
  audio->volume = Mathf::Lerp(minVolume, maxVolume, ratio);
  KeepLooping(*audio);
}

void ProcessContinuousAudioPitch(AudioSource* audio, float ratio, float minPitch, float maxPitch) {
  if (!audio) return;
  audio->pitch = Mathf::Lerp(minPitch, maxPitch, ratio);
  KeepLooping(*audio);
}

void ProcessVolume(AudioSource* audio, float volume, float changeRateUp, float changeRateDown,
                   float dt) {
  if (!audio) return;
  const float rate = volume > audio->volume ? changeRateUp : changeRateDown;
  // With dt 0.02 and rate 5 the volume covers a tenth of the gap; the clamp stops a long frame
  // from overshooting.
  audio->volume = Mathf::Lerp(audio->volume, volume, Mathf::Clamp01(dt * rate));
}

void ProcessSpeedBasedAudio(AudioSource* audio, float speed, float cutoutSpeed, float minSpeed,
                            float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                            float minVolume, float maxVolume) {
  if (!audio) return;
  if (speed < cutoutSpeed) {
    if (audio->IsPlaying()) audio->Stop();
    return;
  }
  if (speed < minSpeed) {
    // With a cutout of 2 and a minimum of 10, speed 6 gives t = 0.5, so half of minVolume. At
    // minSpeed both branches agree, which avoids a jump.
    const float t = Mathf::InverseLerp(cutoutSpeed, minSpeed, speed);
    audio->pitch = Mathf::Lerp(cutoutPitch, minPitch, t);
    audio->volume = Mathf::Lerp(0.0f, minVolume, t);
  } else {
    const float t = Mathf::InverseLerp(minSpeed, maxSpeed, speed);
    audio->pitch = Mathf::Lerp(minPitch, maxPitch, t);
    audio->volume = Mathf::Lerp(minVolume, maxVolume, t);
  }
  KeepLooping(*audio);
}

}  // namespace wh::VehicleSoundOps
