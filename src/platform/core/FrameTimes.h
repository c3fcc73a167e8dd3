// Wall-clock lengths of the engine's frames in a fixed histogram, so a hitch (a scene that builds
// in one go) shows up as the longest frame; `frames.stats` prints it, `frames.reset` starts over.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace wh {

class Console;

class FrameTimes {
 public:
  // Upper edges of the buckets in milliseconds; the last bucket holds everything longer.
  static constexpr std::array<double, 9> kEdgesMs{4, 8, 16, 33, 50, 100, 250, 500, 1000};

  void Record(double milliseconds);
  void Reset();
  int64_t Count() const { return count_; }
  double LongestMs() const { return longestMs_; }
  // The frame number (since the last reset) of the longest frame.
  int64_t LongestAt() const { return longestAt_; }
  std::string Report() const;
  void RegisterCommands(Console& console);

  // Times one frame from construction to destruction.
  class Scope {
   public:
    explicit Scope(FrameTimes& times) : times_(times), start_(std::chrono::steady_clock::now()) {}
    ~Scope() {
      const std::chrono::duration<double, std::milli> ms =
          std::chrono::steady_clock::now() - start_;
      times_.Record(ms.count());
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FrameTimes& times_;
    std::chrono::steady_clock::time_point start_;
  };

 private:
  std::array<int64_t, kEdgesMs.size() + 1> buckets_{};
  int64_t count_ = 0;
  double totalMs_ = 0.0;
  double longestMs_ = 0.0;
  int64_t longestAt_ = -1;
};

}  // namespace wh
