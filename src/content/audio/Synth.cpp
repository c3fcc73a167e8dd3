// Procedural synthesis helpers.
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace wh::Synth {

// Rounds to the nearest sample, so a product just under a whole number does not lose one; 0.5 s
// gives 11025. Negative times give 0.
size_t Samples(double seconds) {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * kSampleRate)));
}
Buffer Silence(double seconds) {
  return Buffer(Samples(seconds), 0.0f);
}
double Seconds(const Buffer& b) {
  return static_cast<double>(b.size()) / kSampleRate;
}

uint64_t SeedFor(std::string_view name) {
  uint64_t h = 1469598103934665603ull;
  // The unsigned type keeps bytes above 127 from being sign-extended, so a name gives the same
  // seed on every platform.
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Where attack and release overlap, the smaller value wins. With length 1, attack 0.1 and release
// 0.2, t = 0.05 and t = 0.9 both give 0.5. A zero attack or release skips its ramp and the
// division.
float Envelope(double t, double length, double attack, double release) {
  if (t < 0.0 || t > length) return 0.0f;
  double e = 1.0;
  if (attack > 0.0 && t < attack) e = t / attack;
  if (release > 0.0 && t > length - release) e = std::min(e, (length - t) / release);
  return static_cast<float>(e);
}

float Decay(double t, double rate) {
  return static_cast<float>(std::exp(-t * rate));
}

namespace {
// Calls `sample` once per sample in rising time, with t counted from the sound's own start. The
// callers rely on that order, since their lambdas carry a running phase or draw random numbers.
// Whatever passes the end of the buffer is cut off.
template <typename F>
void Render(Buffer& b, double start, double length, F sample) {
  const size_t first = Samples(start);
  const size_t count = Samples(length);
  for (size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    b[first + i] += sample(t);
  }
}
}  // namespace

void AddTone(Buffer& b, double start, double length, double f0, double f1, float amp, double attack,
             double release, double decay) {
  double phase = 0.0;
  Render(b, start, length, [&](double t) {
    const double f = f0 + (f1 - f0) * (t / length);
    // The phase is summed step by step because the frequency moves; sin(kTau * f * t) with a
    // gliding f would overshoot the intended end frequency.
    phase += kTau * f / kSampleRate;
    float e = Envelope(t, length, attack, release) * amp;
    if (decay > 0.0) e *= Decay(t, decay);
    return static_cast<float>(std::sin(phase)) * e;
  });
}

void AddRich(Buffer& b, double start, double length, double freq, float amp, int harmonics,
             double attack, double release, double decay, double vibratoHz, double vibratoDepth) {
  double phase = 0.0;
  Render(b, start, length, [&](double t) {
    const double f = freq * (1.0 + vibratoDepth * std::sin(kTau * vibratoHz * t));
    phase += kTau * f / kSampleRate;
    // sin(n phase) by the Chebyshev recurrence: one sine and one cosine per sample.
    const double s1 = std::sin(phase);
    const double twoCos = 2.0 * std::cos(phase);
    double prev = 0.0, cur = s1, s = s1;
    // With three harmonics the sum is sin(p) + sin(2p)/2 + sin(3p)/3; below two, only the
    // fundamental remains.
    for (int n = 2; n <= harmonics; ++n) {
      const double next = twoCos * cur - prev;
      prev = cur;
      cur = next;
      s += cur / n;
    }
    float e = Envelope(t, length, attack, release) * amp;
    if (decay > 0.0) e *= Decay(t, decay);
    return static_cast<float>(s * 0.6) * e;
  });
}

void AddNoise(Buffer& b, Rng& rng, double start, double length, float amp, double attack,
              double release, double decay) {
  Render(b, start, length, [&](double t) {
    float e = Envelope(t, length, attack, release) * amp;
    if (decay > 0.0) e *= Decay(t, decay);
    // Maps 0..1 to -1..1, so 0.25 becomes -0.5. Each sample takes one draw, so reordering calls
    // that share an rng changes the sound.
    return (rng.Value() * 2.0f - 1.0f) * e;
  });
}

void LowPass(Buffer& b, double cutoffHz) {
  // The share of the gap closed per sample: a cutoff of 1000 Hz gives about 0.25.
  const double a = 1.0 - std::exp(-kTau * cutoffHz / kSampleRate);
  double y = 0.0;
  for (float& s : b) {
    y += a * (s - y);
    s = static_cast<float>(y);
  }
}

void HighPass(Buffer& b, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTau * cutoffHz / kSampleRate);
  double low = 0.0;
  for (float& s : b) {
    low += a * (s - low);
    // What the low-pass follows is taken away, leaving the fast part.
    s = static_cast<float>(s - low);
  }
}

void MakeLoop(Buffer& b, double seconds) {
  // At most half the buffer is faded, so head and tail never overlap. A buffer of 1.2 s with a 0.2
  // s fade loses 4410 of 26460 samples and ends up exactly 1 s long.
  const size_t n = std::min(Samples(seconds), b.size() / 2);
  if (n == 0) return;
  // The tail fades into the head; then the tail is dropped, so the end meets the start.
  const size_t tail = b.size() - n;
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / n;
    // The squares of the two gains add up to 1, which keeps the loudness of noise level through
    // the fade. At i = 0 the head is purely b[tail], the sample that followed the new last one.
    const double in = std::sin(0.5 * 3.141592653589793 * x);
    const double out = std::cos(0.5 * 3.141592653589793 * x);
    b[i] = static_cast<float>(b[i] * in + b[tail + i] * out);
  }
  b.resize(tail);
}

void Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float s : b) m = std::max(m, std::fabs(s));
  // A silent or empty buffer stays as it is; scaling it would divide by zero.
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& s : b) s *= k;
}

// Adds onto what is there and never lengthens `into`; samples past its end are dropped.
void Mix(Buffer& into, const Buffer& from, double start, float gain) {
  const size_t first = Samples(start);
  for (size_t i = 0; i < from.size() && first + i < into.size(); ++i)
    into[first + i] += from[i] * gain;
}

// Twelve notes double the frequency: 69 gives 440 Hz, 57 gives 220 Hz.
double NoteHz(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

}  // namespace wh::Synth
