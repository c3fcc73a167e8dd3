// The bus's sounds driven from outside (reverse beep, gear-shift click, obstacle beep, the crash
// silencing) and the short-lived objects that play one-shot sounds.
#include "audio/ISoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

// The obstacle beep fades out completely at its maximum distance.
constexpr float kWarningBeepMaxDistance = 110.0f;

// The sound manager's own obstacle beep, when its interface offers one.
template <class Manager>
AudioClipPtr ManagerObstacleBeep(const Manager& manager) {
  if constexpr (requires { manager.ObstacleNearBeep(); }) {
    return manager.ObstacleNearBeep();
  } else {
    return nullptr;
  }
}

}  // namespace

void V_Audio::BusReverseAudioHandler(bool isReversing) {
  _isReversing = isReversing;
  AudioSource* reverse = _reverseSoundAS.Get();
  if (!reverse) return;
  if (!isReversing) {
    reverse->Stop();
    return;
  }
  const AudioSource* beep = _warningBeepAS.Get();
  if (!(beep && beep->IsPlaying())) reverse->Play();
}

void V_Audio::PlayGearShiftSound() {
  if (AudioSource* reverse = _reverseSoundAS.Get()) reverse->PlayOneShot(_gearShiftSound);
}

void V_Audio::BusIsNearObstacleWarningBeepHandler(bool isNear) {
  AudioSource* reverse = _reverseSoundAS.Get();
  AudioSource* beep = _warningBeepAS.Get();
  if (!isNear) {
    // The source is made when first needed: the all-clear also comes from the obstacle zone
    // switching off while the bus is torn down, when a new child would outlive the bus.
    if (beep) beep->Stop();
    if (_isReversing && reverse) reverse->Play();
    return;
  }
  if (!beep) beep = CreateWarningBeepSource();
  if (!beep->clip) return;
  beep->Play();
  if (_isReversing && reverse) reverse->Stop();
}

AudioSource* V_Audio::CreateWarningBeepSource() {
  Transform* audioNode = transform->Find("Audio");
  GameObject* go = GameObject::Create("Warning Beep AS", audioNode ? audioNode : transform);
  go->transform->SetLocalPosition(Vector3::Zero());
  auto* beep = go->AddComponent<AudioSource>();
  beep->spatialBlend = 1.0f;
  beep->dopplerLevel = 0.0f;
  beep->spread = 0.0f;
  beep->volume = 0.5f;
  beep->loop = true;
  beep->playOnAwake = false;
  beep->rolloffMode = AudioRolloffMode::Custom;
  beep->maxDistance = kWarningBeepMaxDistance;
  if (const AudioSource* reverse = _reverseSoundAS.Get())
    beep->outputAudioMixerGroup = reverse->outputAudioMixerGroup;
  const ISoundManager* manager = ISoundManager::Instance();
  AudioClipPtr managerBeep = manager ? ManagerObstacleBeep(*manager) : nullptr;
  beep->clip = managerBeep ? managerBeep : _obstacleBeepClip;
  _warningBeepAS = beep;
  return beep;
}

void V_Audio::DisableReverseAndWarningSources() {
  if (AudioSource* reverse = _reverseSoundAS.Get()) reverse->SetEnabled(false);
  if (AudioSource* beep = _warningBeepAS.Get()) beep->SetEnabled(false);
}

void V_Audio::EnableReverseAndWarningSources() {
  if (AudioSource* reverse = _reverseSoundAS.Get()) reverse->SetEnabled(true);
  if (AudioSource* beep = _warningBeepAS.Get()) beep->SetEnabled(true);
}

AudioSource* V_Audio::PlayOneTime(const AudioClipPtr& clip, const Vector3& position, float volume,
                                  float pitch) {
  if (volume < 0.01f || pitch < 0.01f || !clip) return nullptr;
  GameObject* shot = nullptr;
  if (const AudioSource* templ = audioClipTemplate.Get()) {
    shot = wh::Engine::Current().Instantiate(templ->gameObject, templ->transform->Parent());
  } else {
    shot = GameObject::Create("One shot audio", transform);
  }
  shot->transform->SetPosition(position);
  auto* source = shot->GetComponent<AudioSource>();
  if (!source) {
    source = shot->AddComponent<AudioSource>();
    source->spatialBlend = 1.0f;
  }
  wh::Engine::Current().Destroy(shot, clip->Length() / pitch);
  if (!source->IsActiveAndEnabled()) return nullptr;
  source->clip = clip;
  source->volume = volume;
  source->pitch = pitch;
  source->dopplerLevel = 0.0f;
  source->loop = false;
  source->Play();
  return source;
}

}  // namespace wh
