// Fixed steps follow game time: a step is due whenever fixed time lags game time by a full step.
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace wh {

// Turns real frame lengths into scaled game time and counts the fixed steps that are due.
// BeginFrame only counts them: fixedTime_ moves on in EndFixedStep, so each counted step must be
// run before the next frame or it is counted again. From zero, a 0.05 s frame with 0.02 s steps
// gives 2 steps and leaves 0.01 s for later frames.
int Clock::BeginFrame(double unscaledDelta) {
  if (std::isnan(unscaledDelta)) unscaledDelta = 0.0;
  unscaledDelta = std::clamp(unscaledDelta, 0.0, 10.0);
  ++frameCount_;
  stepInFrame_ = 0;
  unscaledDelta_ = unscaledDelta;
  unscaledTime_ += unscaledDelta;
  const double frameStart = time_;
  delta_ = std::min(unscaledDelta, kMaximumDelta) * timeScale_;
  time_ += delta_;
  // A tiny tolerance keeps 0.02 steps from slipping a frame through rounding.
  const double epsilon = 1e-9;
  int steps = 0;
  double t = fixedTime_;
  while (t + fixedDelta_ <= time_ + epsilon) {
    if (steps == kMaximumFixedStepsPerFrame) {
      if (!stepCapWarned_) {
        Log::Warning(
            "More than {} fixed steps are due in one frame; game time runs slower than "
            "the time scale {} asks",
            kMaximumFixedStepsPerFrame, timeScale_);
        stepCapWarned_ = true;
      }
      // Drops the backlog: with 0.001 s steps, a 0.25 s frame from zero runs 100 steps and ends at
      // 0.1 s, and delta_ shrinks to match.
      time_ = t;
      delta_ = time_ - frameStart;
      break;
    }
    t += fixedDelta_;
    ++steps;
  }
  return steps;
}

void Clock::EndFixedStep() {
  fixedTime_ += fixedDelta_;
  inFixedStep_ = false;
  ++stepInFrame_;
}

void Clock::SetFixedDeltaTime(double seconds) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(seconds >= kMinimumFixedDelta && seconds <= kMaximumFixedDelta)) {
    Log::Warning("Fixed step of {} s refused (it must be {} to {} s); keeping {} s", seconds,
                 kMinimumFixedDelta, kMaximumFixedDelta, fixedDelta_);
    return;
  }
  fixedDelta_ = seconds;
}

void Clock::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Warning("Time scale {} refused; keeping {}", scale, timeScale_);
    return;
  }
  if (scale > kMaximumTimeScale) {
    Log::Warning("Time scale {} is above the most the clock runs; using {}", scale,
                 kMaximumTimeScale);
    scale = kMaximumTimeScale;
  }
  timeScale_ = scale;
}

}  // namespace wh
