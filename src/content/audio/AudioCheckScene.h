// A small scene for hearing the audio layer: a looping engine that revs while W is held and
// a horn on H, through the game's mixer. Headless it runs silently with the same timing.
#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace wh {

class Scene;
inline constexpr const char* kAudioCheckSceneName = "AudioCheck";
void BuildAudioCheckScene(Scene& scene);

// Drives the scene: engine pitch from the W key, the horn on H, and log lines that scripts
// can wait for ("AudioCheck: horn", "AudioCheck: horn ended after N s").
class AudioCheckDriver : public Behaviour {
 public:
  AudioSource* engineSource = nullptr;
  AudioSource* hornSource = nullptr;
  std::shared_ptr<AudioMixer> mixer;

 protected:
  void Update() override;

 private:
  float revs_ = 0.0f;
  bool hornWasPlaying_ = false;
  double hornStart_ = 0.0;
};

}  // namespace wh
