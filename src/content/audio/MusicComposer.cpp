// Song forms, melodies and the small wavetable instruments that play them. Wavetables rather
// than sines per harmonic keep a whole track's synthesis to a few tens of milliseconds.
#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/Synth.h"
#include "platform/core/Random.h"

namespace wh::MusicComposer {
namespace {

using Synth::Buffer;
using Synth::kSampleRate;
using Synth::kTau;

struct Plan {
  const char* name;
  double bpm;
  int root;  // MIDI note of the key's tonic
  bool minor;
  std::array<int, 4> verse;   // scale degrees of the chords, one per bar
  std::array<int, 4> chorus;  // the same for the chorus
  bool halfTimeDrums;
};

// Roughly 80 to 100 seconds each at their tempo.
constexpr std::array<Plan, 4> kPlans{{
    {"music_main_menu", 96.0, 60, false, {0, 5, 3, 4}, {3, 4, 0, 5}, true},
    {"music_gameplay_0", 112.0, 62, false, {0, 4, 5, 3}, {3, 0, 4, 4}, false},
    {"music_gameplay_1", 104.0, 57, true, {0, 5, 2, 6}, {5, 6, 0, 4}, false},
    {"music_gameplay_2", 100.0, 65, false, {0, 3, 4, 0}, {5, 3, 0, 4}, true},
}};

enum class Section { Intro, Verse, Chorus, Outro };
struct Part {
  Section section;
  int bars;
};
constexpr std::array<Part, 6> kForm{{{Section::Intro, 4},
                                     {Section::Verse, 8},
                                     {Section::Chorus, 8},
                                     {Section::Verse, 8},
                                     {Section::Chorus, 8},
                                     {Section::Outro, 4}}};

// One cycle of a waveform from harmonic weights.
struct Wavetable {
  static constexpr int kSize = 2048;
  std::array<float, kSize + 1> samples{};
  explicit Wavetable(std::initializer_list<float> harmonics) {
    float peak = 0.0f;
    for (int i = 0; i <= kSize; ++i) {
      double s = 0.0;
      int n = 1;
      for (float w : harmonics) s += w * std::sin(kTau * n++ * i / kSize);
      samples[i] = static_cast<float>(s);
      peak = std::max(peak, std::fabs(samples[i]));
    }
    for (float& s : samples) s /= peak;
  }
};

struct Note {
  double start;
  double length;
  double hz;
  float amp;
  double attack = 0.01;
  double release = 0.08;
  double decay = 0.0;  // exp(-t * decay) on top of the envelope
  double vibrato = 0.0;
};

// Renders into a loop: what rings past the end comes in again at the start.
class LoopBuffer {
 public:
  explicit LoopBuffer(double seconds) : b_(Synth::Samples(seconds), 0.0f) {}
  Buffer& Samples() { return b_; }

  void Play(const Wavetable& table, const Note& n) {
    const size_t first = Synth::Samples(n.start);
    const size_t count = Synth::Samples(n.length);
    const double step = n.hz * Wavetable::kSize / kSampleRate;
    const double decayPerSample = std::exp(-n.decay / kSampleRate);
    double decay = 1.0;
    double wobble = 1.0;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double e = std::min(1.0, t / n.attack);
      if (t > n.length - n.release) e = std::min(e, (n.length - t) / n.release);
      e *= decay;
      decay *= decayPerSample;
      // The vibrato moves slowly enough to be worked out every 32 samples.
      if (n.vibrato > 0.0 && i % 32 == 0) wobble = 1.0 + n.vibrato * std::sin(kTau * 5.0 * t);
      phase += step * wobble;
      if (phase >= Wavetable::kSize) phase -= Wavetable::kSize;
      const int k = static_cast<int>(phase);
      const float frac = static_cast<float>(phase - k);
      const float s = table.samples[k] + frac * (table.samples[k + 1] - table.samples[k]);
      b_[(first + i) % b_.size()] += s * n.amp * static_cast<float>(e);
    }
  }

  void Kick(double start) {
    const size_t first = Synth::Samples(start);
    double phase = 0.0;
    for (size_t i = 0; i < Synth::Samples(0.25); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      phase += kTau * (45.0 + 75.0 * std::exp(-t * 30.0)) / kSampleRate;
      b_[(first + i) % b_.size()] += static_cast<float>(0.55 * std::sin(phase) * std::exp(-t * 14));
    }
  }

  // Noise through a first difference (brighter) with a struck decay.
  void Hit(Rng& rng, double start, double length, float amp, double decay, bool bright) {
    const size_t first = Synth::Samples(start);
    float last = 0.0f;
    for (size_t i = 0; i < Synth::Samples(length); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const float white = rng.Value() * 2.0f - 1.0f;
      const float s = bright ? (white - last) * 0.5f : white;
      last = white;
      b_[(first + i) % b_.size()] += s * amp * static_cast<float>(std::exp(-t * decay));
    }
  }

 private:
  Buffer b_;
};

// The song form's bars at the plan's tempo.
double SongSeconds(const Plan& plan) {
  int bars = 0;
  for (const Part& p : kForm) bars += p.bars;
  return bars * 4.0 * 60.0 / plan.bpm;
}

class Song {
 public:
  Song(const Plan& plan, Rng& rng)
      : plan_(plan), rng_(rng), beat_(60.0 / plan.bpm), bar_(4.0 * beat_) {}

  Buffer Render() {
    LoopBuffer out(SongSeconds(plan_));
    const std::array<int, 8> verseMotif = Motif();
    const std::array<int, 8> chorusMotif = Motif();
    int bar = 0;
    for (const Part& part : kForm) {
      const auto& chords = part.section == Section::Chorus ? plan_.chorus : plan_.verse;
      for (int i = 0; i < part.bars; ++i, ++bar) {
        const double t = bar * bar_;
        const int chord = chords[i % 4];
        Pad(out, t, chord, part.section);
        Arpeggio(out, t, chord, part.section);
        if (part.section == Section::Intro || part.section == Section::Outro) {
          // The last bar settles on the tonic and leads into the intro again.
          if (part.section == Section::Outro && i == part.bars - 1) Bass(out, t, 0, true);
          continue;
        }
        Bass(out, t, chord, false);
        Drums(out, t, part.section == Section::Chorus);
        const auto& motif = part.section == Section::Chorus ? chorusMotif : verseMotif;
        Melody(out, t, chord, motif, i, part.bars);
      }
    }
    Buffer b = std::move(out.Samples());
    Synth::LowPass(b, 8000.0);
    Synth::Normalize(b, 0.7f);
    return b;
  }

 private:
  // Scale degree (0-based, any sign) to a MIDI note.
  int Degree(int d) const {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = plan_.minor ? kMinor : kMajor;
    const int octave = d >= 0 ? d / 7 : (d - 6) / 7;
    return plan_.root + scale[d - 7 * octave] + 12 * octave;
  }
  static double Hz(int midi) { return Synth::NoteHz(midi); }

  // Eight eighth-note slots: a scale step to take, or kRest.
  static constexpr int kRest = 99;
  std::array<int, 8> Motif() {
    std::array<int, 8> m{};
    for (int i = 0; i < 8; ++i) {
      const bool strong = i % 2 == 0;
      m[i] = (!strong && rng_.Value() < 0.45f) || rng_.Value() < 0.12f ? kRest : rng_.Range(-2, 3);
    }
    m[0] = 0;
    return m;
  }

  void Pad(LoopBuffer& out, double t, int chord, Section s) {
    static const Wavetable kPad{1.0f, 0.45f, 0.25f, 0.12f, 0.06f};
    const float amp = s == Section::Chorus ? 0.09f : 0.07f;
    for (int k : {0, 2, 4})
      out.Play(kPad, {t, bar_ + 0.3, Hz(Degree(chord + k) - 12), amp, 0.25, 0.5, 0.0, 0.002});
  }

  void Arpeggio(LoopBuffer& out, double t, int chord, Section s) {
    static const Wavetable kBell{1.0f, 0.0f, 0.25f, 0.0f, 0.08f};
    const std::array<int, 4> order = {0, 2, 4, 7};
    const int steps = s == Section::Verse ? 4 : 8;
    for (int i = 0; i < steps; ++i) {
      const double at = t + i * bar_ / steps;
      out.Play(kBell, {at, 0.6, Hz(Degree(chord + order[i % 4]) + 12), 0.05f, 0.004, 0.1, 5.0});
    }
  }

  void Bass(LoopBuffer& out, double t, int chord, bool hold) {
    static const Wavetable kBass{1.0f, 0.5f, 0.3f, 0.1f};
    const int note = Degree(chord) - 24;
    if (hold) {
      out.Play(kBass, {t, bar_, Hz(note), 0.3f, 0.01, 0.4, 1.2});
      return;
    }
    for (int q = 0; q < 4; ++q) {
      const int n = q == 3 ? Degree(chord + 4) - 24 : note;  // a fifth leads to the next bar
      out.Play(kBass, {t + q * beat_, beat_ * 0.85, Hz(n), 0.3f, 0.005, 0.06, 3.0});
    }
  }

  void Drums(LoopBuffer& out, double t, bool full) {
    for (int q = 0; q < 4; ++q) {
      const double at = t + q * beat_;
      if (q == 0 || (q == 2 && !plan_.halfTimeDrums)) out.Kick(at);
      if (q == 2 && plan_.halfTimeDrums) out.Hit(rng_, at, 0.2, 0.22f, 18.0, false);
      if (q % 2 == 1 && !plan_.halfTimeDrums) out.Hit(rng_, at, 0.2, 0.2f, 18.0, false);
      out.Hit(rng_, at, 0.05, 0.07f, 60.0, true);
      if (full) out.Hit(rng_, at + beat_ / 2, 0.05, 0.05f, 70.0, true);
    }
  }

  // Bars go in pairs: the motif, the motif again with a new ending, the motif over the next
  // chords, and a last pair that comes to rest on the chord's root.
  void Melody(LoopBuffer& out, double t, int chord, const std::array<int, 8>& motif, int barInPart,
              int partBars) {
    static const Wavetable kLead{1.0f, 0.0f, 0.35f, 0.0f, 0.18f, 0.0f, 0.08f};
    const bool cadence = barInPart == partBars - 1;
    int degree = chord + 7;  // start on the chord's root an octave up
    const double eighth = beat_ / 2;
    for (int i = 0; i < 8; ++i) {
      int step = motif[i];
      if (barInPart % 2 == 1 && i >= 6) step = rng_.Range(-1, 2);
      if (step == kRest) continue;
      degree = std::clamp(degree + step, chord + 4, chord + 11);
      // On the strong beats the melody lands on a chord tone.
      if (i % 4 == 0) degree -= ((degree - chord) % 7) % 2;
      double length = eighth * 0.95;
      if (cadence && i >= 4) {
        out.Play(kLead, {t + i * eighth, beat_ * 2.0, Hz(Degree(chord + 7)), 0.16f, 0.01, 0.5, 0.8,
                         0.004});
        break;
      }
      if (i + 1 < 8 && motif[i + 1] == kRest) length = eighth * 1.9;
      out.Play(kLead, {t + i * eighth, length, Hz(Degree(degree)), 0.15f, 0.008, 0.06, 1.5, 0.003});
    }
  }

  const Plan& plan_;
  Rng& rng_;
  double beat_;
  double bar_;
};

}  // namespace

int TrackCount() {
  return static_cast<int>(kPlans.size());
}

std::string TrackName(int track) {
  return track >= 0 && track < TrackCount() ? kPlans[track].name : "";
}

std::vector<float> Compose(int track) {
  if (track < 0 || track >= TrackCount()) return {};
  const Plan& plan = kPlans[track];
  Rng rng(Synth::SeedFor(plan.name));
  return Song(plan, rng).Render();
}

AudioClipPtr ComposeClip(int track) {
  if (track < 0 || track >= TrackCount()) return nullptr;
  return AudioClip::Create(TrackName(track), Synth::kSampleRate, Compose(track));
}

AudioClipPtr SilentClip(int track) {
  if (track < 0 || track >= TrackCount()) return nullptr;
  return AudioClip::Silent(TrackName(track), Synth::kSampleRate,
                           Synth::Samples(SongSeconds(kPlans[track])));
}

}  // namespace wh::MusicComposer
