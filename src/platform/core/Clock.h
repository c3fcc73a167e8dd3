// The engine's clock: frame and fixed-step times, time scale and the counters the game reads.
// A headless clock advances by a fixed frame time so runs are reproducible.
#pragma once

#include <cstdint>

namespace wh {

class Clock {
 public:
  static constexpr double kDefaultFixedDelta = 0.02;
  // A long frame (a stall, a breakpoint) is cut to this, which caps catch-up steps at 16.
  static constexpr double kMaximumDelta = 1.0 / 3.0;

  // Starts a frame that lasted `unscaledDelta` seconds of real time; returns how many fixed
  // steps are due in it.
  int BeginFrame(double unscaledDelta);
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep();

  // Seconds of the current frame, scaled; inside a fixed step, the fixed step length.
  float DeltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDelta_) : static_cast<float>(delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  void SetFixedDeltaTime(double seconds);
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  // Game time since start (scaled); inside a fixed step, the time of that step.
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double fixedDelta_ = kDefaultFixedDelta;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  float timeScale_ = 1.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace wh
