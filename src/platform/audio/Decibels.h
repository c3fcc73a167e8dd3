// Conversions between linear gain and decibels, with a floor of -80 dB that stands for silence
// (so a linear 0 never becomes negative infinity or NaN).
#pragma once

namespace wh::Decibels {

inline constexpr float kSilence = -80.0f;
// The loudest a mixer parameter may be set to.
inline constexpr float kMaximum = 20.0f;

// 20 * log10(gain); a gain of 0.0001 or less (and NaN) gives kSilence.
float FromLinear(float gain);
// 10^(dB / 20); kSilence or below (and NaN) gives 0.
float ToLinear(float decibels);

}  // namespace wh::Decibels
