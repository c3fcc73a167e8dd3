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
  // Faster than this the simulation is no longer a game; larger scales are cut to it.
  static constexpr float kMaximumTimeScale = 100.0f;
  // A frame runs at most this many fixed steps. When more are due (a huge time scale, a tiny
  // fixed step) game time slows to what the steps cover, so a frame always ends.
  static constexpr int kMaximumFixedStepsPerFrame = 100;
  // The fixed step length is kept within these bounds.
  static constexpr double kMinimumFixedDelta = 1e-4;
  static constexpr double kMaximumFixedDelta = 1.0;

  // Starts a frame that lasted `unscaledDelta` seconds of real time (a non-finite or negative
  // one counts as 0, a stall is cut); returns how many fixed steps are due in it.
  int BeginFrame(double unscaledDelta);
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep();

  // Seconds of the current frame, scaled; inside a fixed step, the fixed step length.
  float DeltaTime() const {
    return inFixedStep_ ? static_cast<float>(fixedDelta_) : static_cast<float>(delta_);
  }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // The frame's real length exactly as it was taken (after the cuts of BeginFrame).
  double UnscaledDeltaSeconds() const { return unscaledDelta_; }
  float FixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  // Refuses (with a warning) a length that is not finite or outside the bounds above.
  void SetFixedDeltaTime(double seconds);
  float TimeScale() const { return timeScale_; }
  // Refuses a scale that is negative or NaN; cuts one above kMaximumTimeScale (both warned).
  void SetTimeScale(float scale);
  // Game time since start (scaled); inside a fixed step, the time of that step.
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }
  // Inside a fixed step, its place in the frame (0 = the frame's first); after them, their count.
  int StepInFrame() const { return stepInFrame_; }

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
  int stepInFrame_ = 0;
  bool stepCapWarned_ = false;
};

}  // namespace wh
