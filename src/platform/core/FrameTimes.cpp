/*
 * Sorts frame durations into fixed buckets and keeps a running count, sum and maximum, so a report
 * needs no list of past frames. Record updates these totals, Report only reads them, and Reset
 * returns them to their initial values. The console commands act on the same object.
 */
#include "platform/core/FrameTimes.h"

#include <fmt/format.h>

#include "platform/core/Console.h"

namespace wh {

void FrameTimes::Record(double milliseconds) {
  // Upper edges are inclusive: 16.0 ms lands in the 8-16 bucket, 16.1 ms in the next. Past the
  // last edge the index stops at the extra final bucket.
  size_t bucket = 0;
  while (bucket < kEdgesMs.size() && milliseconds > kEdgesMs[bucket]) ++bucket;
  ++buckets_[bucket];
  if (milliseconds > longestMs_) {
    longestMs_ = milliseconds;
    // Taken before count_ grows, so frames are numbered from 0; a tie keeps the earlier frame.
    longestAt_ = count_;
  }
  ++count_;
  totalMs_ += milliseconds;
}

void FrameTimes::Reset() {
  *this = FrameTimes();
}

std::string FrameTimes::Report() const {
  std::string out =
      fmt::format("{} frames, mean {:.2f} ms, longest {:.2f} ms (frame {})", count_,
                  count_ ? totalMs_ / static_cast<double>(count_) : 0.0, longestMs_, longestAt_);
  for (size_t i = 0; i < buckets_.size(); ++i) {
    if (buckets_[i] == 0) continue;
    const double lower = i == 0 ? 0.0 : kEdgesMs[i - 1];
    if (i < kEdgesMs.size()) {
      out += fmt::format("\n  {:>4g}-{:<4g} ms: {}", lower, kEdgesMs[i], buckets_[i]);
    } else {
      out += fmt::format("\n  >{:g} ms: {}", lower, buckets_[i]);
    }
  }
  return out;
}

void FrameTimes::RegisterCommands(Console& console) {
  // Both handlers capture `this`, so the object must outlive their use by the console.
  console.Register("frames.stats", "Wall-clock frame lengths since start or the last reset",
                   [this](const std::vector<std::string>&) {
                     return ConsoleResult{true, Report()};
                   });
  console.Register("frames.reset", "Start the frame-length histogram over",
                   [this](const std::vector<std::string>&) {
                     Reset();
                     return ConsoleResult{true, "frame lengths reset"};
                   });
}

}  // namespace wh
