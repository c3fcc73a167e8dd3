// The backend that plays through OpenAL Soft on the default output device. OpenAL types stay
// in the source file.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace wh {

class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default device (OpenAL Soft honours ALSOFT_DRIVERS and ALSOFT_CONF); null with
  // the reason in `error` when there is none or it cannot be used.
  static std::unique_ptr<OpenAlBackend> Open(std::string* error = nullptr);
  ~OpenAlBackend() override;

  std::string_view Name() const override { return "openal"; }
  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceParams& params,
                     double offsetSeconds) override;
  void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void StopVoice(VoiceId voice) override;
  void EndFrame() override;
  int LiveVoiceCount() const override;

  struct Impl;

 private:
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
