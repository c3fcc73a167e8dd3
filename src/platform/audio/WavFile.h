// 16-bit PCM WAV files: a writer that streams samples and keeps the header valid whenever it
// is flushed (so a run that stops early still leaves a readable file), and a reader for checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wh {

class WavWriter {
 public:
  // Null, with the reason in `error`, when the file cannot be created.
  static std::unique_ptr<WavWriter> Create(const std::filesystem::path& path, int sampleRate,
                                           int channels, std::string* error = nullptr);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Interleaved samples, a whole number of frames.
  void Append(std::span<const int16_t> samples);
  // Writes the sizes into the header and pushes everything to the file.
  void Flush();
  const std::filesystem::path& Path() const { return path_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  uint64_t FrameCount() const { return samples_ / static_cast<uint64_t>(channels_); }

 private:
  WavWriter(std::filesystem::path path, int sampleRate, int channels);
  std::filesystem::path path_;
  std::ofstream out_;
  int sampleRate_;
  int channels_;
  uint64_t samples_ = 0;
};

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV file; nothing, with the reason in `error`, for anything else.
std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace wh
