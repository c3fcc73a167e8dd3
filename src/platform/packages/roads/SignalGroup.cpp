// Phase timing of a junction's traffic lights.
#include "platform/packages/roads/SignalGroup.h"

#include <algorithm>

namespace wh {

void SignalGroup::Advance(float dt) {
  // While stopped, the phase and its elapsed time are kept as they are.
  if (!Running()) return;
  elapsed_ += dt;
  // A long step may pass several phases.
  for (;;) {
    float span = phases[phase_].seconds + kAmberSeconds + kAllRedSeconds;
    if (elapsed_ < span) break;
    // The remainder carries into the next phase, so uneven steps do not make the cycle drift.
    elapsed_ -= span;
    phase_ = (phase_ + 1) % static_cast<int>(phases.size());
  }
}

SignalLight SignalGroup::LightFor(int lane) const {
  if (!Running()) return SignalLight::Off;
  const SignalPhase& p = phases[phase_];
  if (std::find(p.greenLanes.begin(), p.greenLanes.end(), lane) == p.greenLanes.end()) {
    return SignalLight::Red;
  }
  if (elapsed_ < p.seconds) return SignalLight::Green;
  if (elapsed_ < p.seconds + kAmberSeconds) return SignalLight::Amber;
  // Past green and amber comes the all-red time, when even this phase's lanes are held before
  // Advance moves on.
  return SignalLight::Red;
}

float SignalGroup::CycleSeconds() const {
  float total = 0.0f;
  for (const SignalPhase& p : phases) total += p.seconds + kAmberSeconds + kAllRedSeconds;
  return total;
}

}  // namespace wh
