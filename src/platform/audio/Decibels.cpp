// Linear gain <-> decibels with the silence floor.
#include "platform/audio/Decibels.h"

#include <cmath>

namespace wh::Decibels {

float FromLinear(float gain) {
  if (!(gain > 0.0001f)) return kSilence;
  return 20.0f * std::log10(gain);
}

float ToLinear(float decibels) {
  if (!(decibels > kSilence)) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace wh::Decibels
