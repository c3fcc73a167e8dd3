// Listener registration with the audio system.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace wh {

bool AudioListener::IsHeard() const {
  return system_ && system_->HeardListener() == this;
}

void AudioListener::OnEnable() {
  AudioSystem::Get().AddListener(this);
}

void AudioListener::OnDisable() {
  if (system_) system_->RemoveListener(this);
}

}  // namespace wh
