// Mixing: linear interpolation through each clip at its pitch, a linear pan from the voice's
// direction, gains ramped over each block so frame-to-frame changes do not click.
#include "platform/audio/CaptureAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace wh {

// Each voice is kept twice: once here, with its own place in the clip and its own gains, and once
// in the inner backend under that backend's id. Calls on a voice update the local copy and are
// passed on when the inner backend accepted it. Render turns elapsed time into a whole number of
// frames, has MixVoice add each running voice into a float buffer, then converts the sum to 16-bit
// samples for the writer.
std::unique_ptr<CaptureAudioBackend> CaptureAudioBackend::Open(std::unique_ptr<AudioBackend> inner,
                                                               const std::filesystem::path& path,
                                                               std::string* error) {
  auto writer = WavWriter::Create(path, kSampleRate, kChannels, error);
  if (!writer || !inner) return nullptr;
  return std::unique_ptr<CaptureAudioBackend>(
      new CaptureAudioBackend(std::move(inner), std::move(writer)));
}

CaptureAudioBackend::CaptureAudioBackend(std::unique_ptr<AudioBackend> inner,
                                         std::unique_ptr<WavWriter> writer)
    : inner_(std::move(inner)), writer_(std::move(writer)) {}

AudioBackend::VoiceId CaptureAudioBackend::StartVoice(const AudioClipPtr& clip,
                                                      const VoiceParams& params,
                                                      double offsetSeconds) {
  if (!clip || clip->Samples().empty()) return kNoVoice;
  Voice v;
  v.clip = clip;
  v.params = params;
  // Converts seconds to clip samples: 0.5 s into a 22050 Hz clip starts at sample 11025.
  v.position = std::max(offsetSeconds, 0.0) * clip->SampleRate();
  // The inner backend may refuse the voice with kNoVoice; it is still mixed here.
  v.inner = inner_->StartVoice(clip, params, offsetSeconds);
  const VoiceId id = next_++;
  // Keeps kNoVoice from being handed out as a real id when the counter wraps.
  if (next_ == kNoVoice) next_ = 1;
  voices_.emplace(id, std::move(v));
  return id;
}

void CaptureAudioBackend::UpdateVoice(VoiceId voice, const VoiceParams& params) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.params = params;
  if (it->second.inner != kNoVoice) inner_->UpdateVoice(it->second.inner, params);
}

void CaptureAudioBackend::PauseVoice(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = paused;
  if (it->second.inner != kNoVoice) inner_->PauseVoice(it->second.inner, paused);
}

void CaptureAudioBackend::StopVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.inner != kNoVoice) inner_->StopVoice(it->second.inner);
  voices_.erase(it);
}

double CaptureAudioBackend::CapturedSeconds() const {
  return static_cast<double>(writer_->FrameCount()) / kSampleRate;
}

void CaptureAudioBackend::MixVoice(Voice& v, size_t frames) {
  const VoiceParams& p = v.params;
  // x is the listener's right; a diffuse sound is not panned.
  const float pan =
      std::clamp(p.direction.x * (1.0f - std::clamp(p.diffuseness, 0.0f, 1.0f)), -1.0f, 1.0f);
  const float gain = std::max(p.gain, 0.0f);
  // Panning only lowers the far side: direction.x 0.5 with diffuseness 0.5 gives pan 0.25, so left
  // is 0.75 of the gain and right stays at the full gain.
  const float left = gain * std::min(1.0f, 1.0f - pan);
  const float right = gain * std::min(1.0f, 1.0f + pan);
  if (!v.started) {
    v.left = left;
    v.right = right;
    v.started = true;
  }
  const float dl = (left - v.left) / static_cast<float>(frames);
  const float dr = (right - v.right) / static_cast<float>(frames);
  auto samples = v.clip->Samples();
  const double length = static_cast<double>(samples.size());
  // Clip samples per output frame: a 22050 Hz clip at pitch 1 moves 0.5, and pitch 0 stays on the
  // same spot.
  const double step =
      static_cast<double>(v.clip->SampleRate()) / kSampleRate * std::max(p.pitch, 0.0f);
  float l = v.left, r = v.right;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!p.loop) {
        v.finished = true;
        break;
      }
      // Wrapping keeps the fraction, so the loop stays in time: position 101.5 in a 100-sample
      // clip becomes 1.5.
      v.position = std::fmod(v.position, length);
    }
    const size_t k = static_cast<size_t>(v.position);
    // The last sample blends into the first when looping; otherwise it is its own neighbour, which
    // avoids reading past the end.
    const size_t k1 = k + 1 < samples.size() ? k + 1 : (p.loop ? 0 : k);
    const float frac = static_cast<float>(v.position - static_cast<double>(k));
    const float s = std::clamp(samples[k] + frac * (samples[k1] - samples[k]), -1.0f, 1.0f);
    l += dl;
    r += dr;
    mix_[2 * i] += s * l;
    mix_[2 * i + 1] += s * r;
    v.position += step;
  }
  // Storing the exact targets keeps rounding in the ramp from carrying into the next block.
  v.left = left;
  v.right = right;
}

void CaptureAudioBackend::Render(double seconds) {
  inner_->Render(seconds);
  // The fraction of a frame is carried over so the file does not fall behind: at 1/144 s a call is
  // worth 306.25 frames, so three calls write 306 and the fourth 307.
  carry_ += std::max(seconds, 0.0) * kSampleRate;
  const auto frames = static_cast<size_t>(carry_);
  // Also keeps MixVoice from dividing by zero frames.
  if (frames == 0) return;
  carry_ -= static_cast<double>(frames);
  // The buffer starts as silence and is written even with no voices, so quiet stretches take up
  // their time in the file.
  mix_.assign(frames * kChannels, 0.0f);
  for (auto& [id, v] : voices_) {
    if (!v.paused && !v.finished) MixVoice(v, frames);
  }
  pcm_.resize(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i) {
    const float s = mix_[i];
    if (s >= 1.0f || s <= -1.0f) ++clipped_;
    pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  }
  writer_->Append(pcm_);
}

}  // namespace wh
