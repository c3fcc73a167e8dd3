// An audio backend that mixes every voice into a mono buffer as the frames go by, so a headless
// drive can be listened to and its samples checked: each voice is read at its pitch (linear
// interpolation between samples) and scaled by the gain the audio system worked out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bench_support {

class OfflineMixBackend : public wh::AudioBackend {
 public:
  static constexpr int kRate = 22050;

  explicit OfflineMixBackend(double frameSeconds) : frameSeconds_(frameSeconds) {}

  std::string_view Name() const override { return "offline mix"; }
  VoiceId StartVoice(const wh::AudioClipPtr& clip, const wh::VoiceParams& params,
                     double offsetSeconds) override {
    voices_[next_] = Voice{clip, params, offsetSeconds, false};
    return next_++;
  }
  void UpdateVoice(VoiceId id, const wh::VoiceParams& params) override {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
  }
  void PauseVoice(VoiceId id, bool paused) override {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
  }
  void StopVoice(VoiceId id) override { voices_.erase(id); }
  int LiveVoiceCount() const override { return static_cast<int>(voices_.size()); }

  void EndFrame() override {
    const size_t from = mix_.size();
    frameEnd_ += frameSeconds_;
    mix_.resize(static_cast<size_t>(frameEnd_ * kRate), 0.0f);
    for (auto& [id, v] : voices_) {
      if (v.paused || !v.clip || v.clip->SampleCount() == 0) continue;
      const auto samples = v.clip->Samples();
      const double rate = v.clip->SampleRate();
      const double length = v.clip->Length();
      for (size_t i = from; i < mix_.size(); ++i) {
        if (v.time >= length) {
          if (!v.params.loop) break;
          v.time = std::fmod(v.time, length);
        }
        const double at = v.time * rate;
        const size_t a = std::min(static_cast<size_t>(at), samples.size() - 1);
        const size_t b =
            v.params.loop ? (a + 1) % samples.size() : std::min(a + 1, samples.size() - 1);
        const float frac = static_cast<float>(at - static_cast<double>(a));
        mix_[i] += v.params.gain * (samples[a] + (samples[b] - samples[a]) * frac);
        v.time += v.params.pitch / kRate;
      }
    }
  }

  const std::vector<float>& Mix() const { return mix_; }

  // 16-bit mono PCM; samples beyond full scale are clipped (and counted by the caller).
  bool WriteWav(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(mix_.size() * 2);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : mix_) {
      const auto v = static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
      std::fwrite(&v, 2, 1, f);
    }
    return std::fclose(f) == 0;
  }

 private:
  struct Voice {
    wh::AudioClipPtr clip;
    wh::VoiceParams params;
    double time = 0.0;
    bool paused = false;
  };
  double frameSeconds_;
  double frameEnd_ = 0.0;
  VoiceId next_ = 1;
  std::map<VoiceId, Voice> voices_;
  std::vector<float> mix_;
};

}  // namespace bench_support
