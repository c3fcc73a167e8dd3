// The audio check scene and its driver.
#include "content/audio/AudioCheckScene.h"

#include "content/audio/ClipLibrary.h"
#include "content/audio/GameAudioMixer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/MathUtil.h"

namespace wh {

// The bus stands 6 units ahead of the listener, just beyond the sources' minDistance of 5.
void BuildAudioCheckScene(Scene&) {
  ClipLibrary& clips = ClipLibrary::Get();
  auto mixer = MakeGameAudioMixer();

  GameObject* root = GameObject::Create("AudioCheck");
  GameObject* ears = GameObject::Create("Listener", root->transform);
  ears->AddComponent<AudioListener>();

  GameObject* bus = GameObject::Create("Bus", root->transform);
  bus->transform->SetLocalPosition({0.0f, 0.0f, 6.0f});
  auto* engine = GameObject::Create("Engine", bus->transform)->AddComponent<AudioSource>();
  engine->clip = clips.Clip("engine_loop");
  engine->loop = true;
  // The same pitch the driver computes at zero revs, so the engine does not jump at the first
  // Update. The volume below does move, from 0.5 to the driver's 0.4.
  engine->pitch = 0.25f;
  engine->volume = 0.5f;
  engine->spatialBlend = 1.0f;
  engine->minDistance = 5.0f;
  engine->outputAudioMixerGroup = mixer->FindGroup(kVehicleGroup);
  auto* horn = GameObject::Create("Horn", bus->transform)->AddComponent<AudioSource>();
  horn->clip = clips.Clip("horn_0");
  horn->playOnAwake = false;
  horn->spatialBlend = 1.0f;
  horn->minDistance = 5.0f;
  horn->outputAudioMixerGroup = mixer->FindGroup(kVehicleGroup);

  auto* driver = root->AddComponent<AudioCheckDriver>();
  driver->engineSource = engine;
  driver->hornSource = horn;
  // The driver's shared pointer keeps the mixer alive after this function returns.
  driver->mixer = mixer;
}

void AudioCheckDriver::Update() {
  const float target = Input::GetKey(Key::W) ? 1.0f : 0.0f;
  // Revs climb at 0.8 a second and fall at 0.5, so full revs take 1.25 seconds to reach and 2
  // seconds to lose.
  revs_ = Mathf::MoveTowards(revs_, target, Time::DeltaTime() * (target > revs_ ? 0.8f : 0.5f));
  if (engineSource) {
    engineSource->pitch = Mathf::Lerp(0.25f, 1.5f, revs_);
    engineSource->volume = Mathf::Lerp(0.4f, 0.6f, revs_);
  }
  if (!hornSource) return;
  if (Input::GetKeyDown(Key::H)) {
    hornSource->Play();
    hornStart_ = Time::UnscaledSinceStart();
    Log::Info("AudioCheck: horn");
  }
  // The end is found by comparing with the previous frame. Pressing H again during the sound
  // resets the start time, so the logged length counts from the last press.
  const bool playing = hornSource->IsPlaying();
  if (hornWasPlaying_ && !playing) {
    Log::Info("AudioCheck: horn ended after {:.2f} s", Time::UnscaledSinceStart() - hornStart_);
  }
  hornWasPlaying_ = playing;
}

}  // namespace wh
