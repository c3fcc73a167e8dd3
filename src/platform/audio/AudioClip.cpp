// Clip construction and validation.
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace wh {

namespace {
// Builds clips whose contents stay fixed once they are handed out. The factories all end in the
// one constructor, which checks the data and draws an id from this counter; it is atomic, so clips
// made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()),
      id_(nextClipId++) {
  if (sampleRate_ <= 0) {
    throw std::invalid_argument(
        fmt::format("audio clip '{}': sample rate must be positive, got {}", name_, sampleRate_));
  }
  // One NaN or infinity would spread through whatever it is mixed with, so the whole clip is
  // refused.
  for (size_t i = 0; i < samples_.size(); ++i) {
    if (!std::isfinite(samples_[i])) {
      throw std::invalid_argument(
          fmt::format("audio clip '{}': sample {} is not a finite number", name_, i));
    }
  }
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate,
                                                      std::span<const int16_t> samples) {
  std::vector<float> converted(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) converted[i] = samples[i] / 32768.0f;
  return Create(std::move(name), sampleRate, std::move(converted));
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, int sampleRate,
                                                   size_t sampleCount) {
  // Made non-const so the length can be set after the constructor has derived 0 from the empty
  // samples. With 48000 samples at 48000 Hz, Length() is 1 second.
  auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<float>());
  clip->sampleCount_ = sampleCount;
  return clip;
}

}  // namespace wh
