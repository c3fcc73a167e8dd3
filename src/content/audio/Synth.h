// Small building blocks for the procedural clips: oscillators, seeded noise, envelopes,
// filters and mixing into a sample buffer. Everything is deterministic for a given seed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"

namespace wh::Synth {

inline constexpr int kSampleRate = 22050;
inline constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

size_t Samples(double seconds);
Buffer Silence(double seconds);
double Seconds(const Buffer& b);
// A stable seed from a clip name (FNV-1a), so each clip has noise of its own.
uint64_t SeedFor(std::string_view name);

// Linear attack and exponential-ish release inside [0, length].
float Envelope(double t, double length, double attack, double release);
// exp(-t * rate): a struck or plucked decay.
float Decay(double t, double rate);

// Adds a sine from `start` for `length` seconds, gliding from f0 to f1 Hz, shaped by an
// attack/release envelope; `decay` > 0 adds a struck decay on top.
void AddTone(Buffer& b, double start, double length, double f0, double f1, float amp,
             double attack = 0.005, double release = 0.02, double decay = 0.0);
// A tone with odd and even harmonics falling as 1/n (a soft saw), `harmonics` of them.
void AddRich(Buffer& b, double start, double length, double freq, float amp, int harmonics,
             double attack = 0.01, double release = 0.05, double decay = 0.0,
             double vibratoHz = 0.0, double vibratoDepth = 0.0);
// White noise from `rng` with an envelope.
void AddNoise(Buffer& b, Rng& rng, double start, double length, float amp, double attack = 0.002,
              double release = 0.05, double decay = 0.0);

// One-pole filters over a whole buffer.
void LowPass(Buffer& b, double cutoffHz);
void HighPass(Buffer& b, double cutoffHz);
// Makes the end run into the start over `seconds`, so the buffer loops without a click.
void MakeLoop(Buffer& b, double seconds);
// Scales so the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
void Mix(Buffer& into, const Buffer& from, double start, float gain = 1.0f);

// Equal-tempered frequency of a MIDI note number.
double NoteHz(int midiNote);

}  // namespace wh::Synth
