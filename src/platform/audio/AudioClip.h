// A sound in memory: mono samples at a sample rate, with a name and a length in seconds.
// Clips are shared, immutable assets; sources and backends hold them by shared pointer. A silent
// clip has a length and no samples: what a run nobody hears plays (see AudioBackend::Hears).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace wh {

class AudioClip {
 public:
  // Samples are mono, nominally in [-1, 1]; anything outside is clipped when played. A sample
  // rate of zero or below, or a value that is not a number, is refused with
  // std::invalid_argument naming the clip.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                 std::vector<float> samples);
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int sampleRate,
                                                    std::span<const int16_t> samples);
  // `sampleCount` samples long, holding none; backends play it as nothing.
  static std::shared_ptr<const AudioClip> Silent(std::string name, int sampleRate,
                                                 size_t sampleCount);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  // Empty for a silent clip.
  std::span<const float> Samples() const { return samples_; }
  size_t SampleCount() const { return sampleCount_; }
  bool IsSilent() const { return samples_.size() != sampleCount_; }
  // Seconds at pitch 1.
  double Length() const { return static_cast<double>(sampleCount_) / sampleRate_; }
  // Unique for the life of the process, so backends can cache uploads by it.
  uint64_t Id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
  size_t sampleCount_;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace wh
