// The backend for headless runs and machines without a sound device: it renders nothing and
// only counts the voices it was asked to keep.
#pragma once

#include <unordered_set>

#include "platform/audio/AudioBackend.h"

namespace wh {

class NullAudioBackend : public AudioBackend {
 public:
  std::string_view Name() const override { return "null"; }
  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceParams& params,
                     double offsetSeconds) override;
  void UpdateVoice(VoiceId, const VoiceParams&) override {}
  void PauseVoice(VoiceId, bool) override {}
  void StopVoice(VoiceId voice) override { live_.erase(voice); }
  int LiveVoiceCount() const override { return static_cast<int>(live_.size()); }
  bool Hears() const override { return false; }

 private:
  VoiceId next_ = 1;
  std::unordered_set<VoiceId> live_;
};

}  // namespace wh
