// Fixed steps follow game time: a step is due whenever fixed time lags game time by a full step.
#include "platform/core/Clock.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace wh {

int Clock::BeginFrame(double unscaledDelta) {
  unscaledDelta = std::clamp(unscaledDelta, 0.0, 10.0);
  ++frameCount_;
  unscaledDelta_ = unscaledDelta;
  unscaledTime_ += unscaledDelta;
  delta_ = std::min(unscaledDelta, kMaximumDelta) * timeScale_;
  time_ += delta_;
  // A tiny tolerance keeps 0.02 steps from slipping a frame through rounding.
  const double epsilon = 1e-9;
  int steps = 0;
  double t = fixedTime_;
  while (t + fixedDelta_ <= time_ + epsilon) {
    t += fixedDelta_;
    ++steps;
  }
  return steps;
}

void Clock::EndFixedStep() {
  fixedTime_ += fixedDelta_;
  inFixedStep_ = false;
}

void Clock::SetFixedDeltaTime(double seconds) {
  if (!(seconds > 0.0)) {
    Log::Warning("Fixed step of {} s refused; keeping {} s", seconds, fixedDelta_);
    return;
  }
  fixedDelta_ = seconds;
}

void Clock::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Warning("Time scale {} refused; keeping {}", scale, timeScale_);
    return;
  }
  timeScale_ = scale;
}

}  // namespace wh
