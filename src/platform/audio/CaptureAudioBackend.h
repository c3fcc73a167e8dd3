// A backend that mixes every voice itself into stereo samples and writes them to a WAV file,
// while another backend (the null one headless, OpenAL with a window) goes on as before. The
// mix advances with the audio system's unscaled frame time, so a headless run's file is as long
// as the run and repeats with its seed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/WavFile.h"

namespace wh {

class CaptureAudioBackend : public AudioBackend {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Null, with the reason in `error`, when the file cannot be created.
  static std::unique_ptr<CaptureAudioBackend> Open(std::unique_ptr<AudioBackend> inner,
                                                   const std::filesystem::path& path,
                                                   std::string* error = nullptr);

  std::string_view Name() const override { return "capture"; }
  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceParams& params,
                     double offsetSeconds) override;
  void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void StopVoice(VoiceId voice) override;
  void Render(double seconds) override;
  void EndFrame() override { inner_->EndFrame(); }
  int LiveVoiceCount() const override { return static_cast<int>(voices_.size()); }

  // Seconds written so far; samples clipped at full scale so far.
  double CapturedSeconds() const;
  uint64_t ClippedSamples() const { return clipped_; }
  // Makes the file complete and readable as it stands.
  void Flush() { writer_->Flush(); }
  const std::filesystem::path& Path() const { return writer_->Path(); }
  AudioBackend& Inner() { return *inner_; }

 private:
  struct Voice {
    AudioClipPtr clip;
    VoiceParams params;
    double position = 0.0;  // in the clip's samples
    float left = 0.0f;      // gains reached at the end of the last block, ramped from
    float right = 0.0f;
    bool started = false;  // no ramp into the first block
    bool paused = false;
    bool finished = false;
    VoiceId inner = kNoVoice;
  };

  CaptureAudioBackend(std::unique_ptr<AudioBackend> inner, std::unique_ptr<WavWriter> writer);
  void MixVoice(Voice& v, size_t frames);

  std::unique_ptr<AudioBackend> inner_;
  std::unique_ptr<WavWriter> writer_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  double carry_ = 0.0;
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
  uint64_t clipped_ = 0;
};

}  // namespace wh
